// Decodes every clip*.raw of the working folder (16 kHz, 16-bit, with its sentence in
// clip*.txt) as a live lane does: the live decoder's arguments, 0.1 s steps with the partial
// hypothesis read after each. Arguments given ("-topn 3" …) replace or add to the live ones.
// Prints the word error rate and the processor seconds per second of speech.
#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>
#include <glob.h>

// Lowercases and splits on everything but letters, digits and apostrophes, so "Don't stop, 5"
// gives don't, stop, 5. Reference and hypothesis both pass through here, which keeps case and
// punctuation out of the error count.
static std::vector<std::string> words(std::string s) {
    std::vector<std::string> w; std::string cur;
    for (char c : s) { c = (char)tolower((unsigned char)c);
        if (isalnum((unsigned char)c) || c=='\'') cur += c; else { if (!cur.empty()) w.push_back(cur); cur.clear(); } }
    if (!cur.empty()) w.push_back(cur);
    return w;
}
// Word-level edit distance in a single row: d[j] is the cost of turning the words of a read so far
// into the first j of b, and prev keeps the diagonal value that the row has just overwritten. For
// "a b" against "a c" the row goes 0 1 2, then 1 0 1, then 2 1 1, giving 1.
static int edits(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<int> d(b.size()+1); for (size_t j=0;j<=b.size();++j) d[j]=j;
    for (size_t i=1;i<=a.size();++i){ int prev=d[0]; d[0]=i; for(size_t j=1;j<=b.size();++j){int t=d[j]; d[j]=std::min({d[j]+1,d[j-1]+1,prev+(a[i-1]==b[j-1]?0:1)}); prev=t;} }
    return d[b.size()];
}
// Processor time of the whole process, so waiting does not count.
static double cpu() { timespec t; clock_gettime(CLOCK_PROCESS_CPUTIME_ID,&t); return t.tv_sec+t.tv_nsec/1e9; }
int main(int argc, char** argv) {
    err_set_logfp(nullptr);
    std::vector<const char*> args = {"scan", "-hmm", "/usr/share/pocketsphinx/model/en-us/en-us", "-lm", "/usr/share/pocketsphinx/model/en-us/en-us.lm.bin",
        "-dict", "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict", "-remove_silence", "no", "-fwdflat", "no", "-bestpath", "no",
        "-maxhmmpf", "3000", "-wbeam", "1e-20", "-lpbeam", "1e-30", "-lponlybeam", "1e-20", "-pl_weight", "5.0"};
    // Options come in name and value pairs after the program name, hence the steps of two; a last
    // name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        bool replaced = false;
        for (size_t j = 1; j + 1 < args.size(); j += 2)
            if (!strcmp(args[j], argv[i])) { args[j + 1] = argv[i + 1]; replaced = true; }
        if (!replaced) { args.push_back(argv[i]); args.push_back(argv[i + 1]); }
    }
    // The closing null is left out of the count passed to the parser.
    args.push_back(nullptr);
    cmd_ln_t* config = cmd_ln_parse_r(nullptr, ps_args(), int(args.size()-1), (char**)args.data(), TRUE);
    if (!config) { fprintf(stderr,"bad args\n"); return 1; }
    ps_decoder_t* ps = ps_init(config);
    glob_t g; glob("clip*.raw", 0, nullptr, &g);
    int errs = 0, total = 0; double seconds = 0, used = 0;
    for (size_t k = 0; k < g.gl_pathc; ++k) {
        std::ifstream f(g.gl_pathv[k], std::ios::binary); std::stringstream ss; ss << f.rdbuf(); std::string bytes = ss.str();
        std::string txt = std::string(g.gl_pathv[k]); txt.replace(txt.size()-3,3,"txt");
        std::ifstream tf(txt); std::string ref; std::getline(tf, ref);
        const int16_t* s = (const int16_t*)bytes.data(); size_t n = bytes.size()/2;
        // The clock starts after both files are read, leaving only decoding in the figure.
        double c0 = cpu();
        ps_start_utt(ps);
        // 1600 samples are 0.1 s at 16 kHz; a clip of 4000 goes in as 1600, 1600 and 800.
        for (size_t at = 0; at < n; at += 1600) { ps_process_raw(ps, s+at, std::min<size_t>(1600, n-at), FALSE, FALSE);
            for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) (void)ps_seg_word(seg); }
        ps_end_utt(ps);
        std::string hyp;
        // Silence and noise marks are skipped, and a pronunciation variant such as "read(2)" is
        // cut to "read" to match the reference.
        for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) { const char* w = ps_seg_word(seg); if (w[0]=='<'||w[0]=='['||w[0]=='+') continue; std::string ws=w; auto p=ws.find('('); if(p!=std::string::npos) ws=ws.substr(0,p); hyp += ws + " "; }
        used += cpu() - c0; seconds += n / 16000.0;
        // Errors and words are summed over all clips before dividing: 2 errors in 10 words and
        // none in 30 give 5%, not 10%.
        auto r = words(ref), h = words(hyp); errs += edits(r, h); total += r.size();
    }
    printf("WER %.1f%%  cpu per speech second %.4f  (%d/%d)\n", 100.0*errs/total, used/seconds, errs, total);
    ps_free(ps);
}
