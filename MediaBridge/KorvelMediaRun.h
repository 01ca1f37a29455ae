#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Runs the now-playing bridge and never returns. "KORVEL_MEDIA_HELPER_MODE" must be set:
// "get" writes one snapshot line and ends, any other value streams a line per change and
// reads commands from standard input. Standard output carries only snapshot lines.
__attribute__((visibility("default"))) void KorvelMediaRun(void);

#ifdef __cplusplus
}
#endif
