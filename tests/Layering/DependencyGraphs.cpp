/*
 * Builds dependency graphs from include lines and CMake link commands, and turns any graph of that
 * shape into a list of cycles. findCycles first lets ComponentFinder group the nodes that reach
 * each other, then has shortestCycle pick one readable loop from each group. Both builders also
 * enter nodes without dependencies, so a graph holds every node it mentions as a key.
 */
#include "tests/Layering/DependencyGraphs.h"

#include "tests/Layering/LayeringRules.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace korvel::layering {

namespace fs = std::filesystem;

namespace {

// Tarjan's strongly connected components; only groups of two or more nodes are kept.
class ComponentFinder {
public:
    // The whole search runs here, so components() is complete once the object exists. Starting
    // from every unvisited node covers graphs that fall into separate parts.
    explicit ComponentFinder(const DependencyGraph& graph) : m_graph(graph)
    {
        for (const auto& entry : graph)
            if (!m_index.count(entry.first))
                visit(entry.first);
    }
    const std::vector<std::set<std::string>>& components() const { return m_components; }

private:
    // Numbers nodes in visiting order and finds, in m_low, how early a node still on the stack can
    // be reached from each. For A → B → C → A the numbers are 0, 1 and 2; C sees A on the stack
    // and gets low 0, which passes back through B to A. Only A then has low equal to index, so A
    // closes the group and pops all three.
    void visit(const std::string& node)
    {
        m_index[node] = m_low[node] = m_next++;
        m_stack.push_back(node);
        m_onStack.insert(node);
        if (const auto found = m_graph.find(node); found != m_graph.end())
            for (const std::string& next : found->second) {
                if (!m_index.count(next)) {
                    visit(next);
                    m_low[node] = std::min(m_low[node], m_low[next]);
                } else if (m_onStack.count(next)) {
                    // A visited node that has left the stack belongs to a finished group and must
                    // not lower the value, or separate groups would merge.
                    m_low[node] = std::min(m_low[node], m_index[next]);
                }
            }
        if (m_low[node] != m_index[node])
            return;
        std::set<std::string> component;
        std::string member;
        do {
            member = m_stack.back();
            m_stack.pop_back();
            m_onStack.erase(member);
            component.insert(member);
        } while (member != node);
        // A group of one is dropped, even when the node depends on itself.
        if (component.size() > 1)
            m_components.push_back(std::move(component));
    }

    // Held by reference, so the graph must outlive the finder.
    const DependencyGraph& m_graph;
    std::map<std::string, int> m_index;
    std::map<std::string, int> m_low;
    std::vector<std::string> m_stack;
    std::set<std::string> m_onStack;
    std::vector<std::set<std::string>> m_components;
    int m_next = 0;
};

// The shortest way from the component's first node back to it, inside the component.
std::string shortestCycle(const DependencyGraph& graph, const std::set<std::string>& component)
{
    const std::string& start = *component.begin();
    std::map<std::string, std::string> cameFrom;
    // A breadth-first search, so the first way back found is a shortest one. `start` is not
    // entered in `cameFrom` at the outset; otherwise reaching it again would be ignored and no
    // cycle would close.
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        const std::string node = queue.front();
        queue.pop_front();
        // at() finds every node here, because a member of a group of two or more has at least one
        // dependency and thus its own entry.
        for (const std::string& next : graph.at(node)) {
            if (!component.count(next) || cameFrom.count(next))
                continue;
            cameFrom[next] = node;
            if (next == start)
                break;
            queue.push_back(next);
        }
        if (cameFrom.count(start))
            break;
    }
    // Walks back from `start` along `cameFrom`. For A → B → C → A the path becomes A, C, B; read
    // in reverse after the leading "A", it gives the cycle in its true direction.
    std::vector<std::string> path{start};
    for (std::string node = cameFrom.at(start); node != start; node = cameFrom.at(node))
        path.push_back(node);
    std::string text = start;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        text += " → " + *it;
    return text;
}

bool isProjectFolder(const std::string& name)
{
    const auto& folders = projectFolders();
    return std::find(folders.begin(), folders.end(), name) != folders.end();
}

std::string textWithoutComments(const fs::path& file)
{
    std::ifstream in(file);
    std::string text;
    std::string line;
    // The line break is put back so that words on neighbouring lines do not run together.
    while (std::getline(in, line))
        text += line.substr(0, line.find('#')) + "\n";
    return text;
}

} // namespace

std::vector<std::string> findCycles(const DependencyGraph& graph)
{
    std::vector<std::string> cycles;
    const ComponentFinder finder(graph);
    for (const auto& component : finder.components())
        cycles.push_back(shortestCycle(graph, component));
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

DependencyGraph folderIncludeGraph(const std::string& root)
{
    // Group 1 is the whole path and group 2 its first folder: "Modules/Calendar/Event.h" gives
    // "Modules", which decides whether it is a project header. An include without a slash does not
    // match.
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"](([^>"/]+)/[^>"]*)[>"])");
    DependencyGraph graph;
    for (const std::string& top : projectFolders())
        for (const std::string& file : filesUnder(root, top, isSourceFile)) {
            const std::string folder = fs::path(file).parent_path().generic_string();
            std::ifstream in(fs::path(root) / file);
            std::string text;
            while (std::getline(in, text)) {
                std::smatch match;
                if (!std::regex_search(text, match, includeLine) || !isProjectFolder(match[2]))
                    continue;
                const std::string included = fs::path(match[1].str()).parent_path().generic_string();
                // Includes within one folder would only make a node depend on itself.
                if (included != folder)
                    graph[folder].insert(included);
            }
            graph.try_emplace(folder);
        }
    // Gives every included folder an entry of its own. The loop runs over a copy, so the entries
    // added do not join the walk.
    for (const auto& [folder, dependencies] : DependencyGraph(graph))
        for (const std::string& dependency : dependencies)
            graph.try_emplace(dependency);
    return graph;
}

DependencyGraph cmakeLinkGraph(const std::string& root)
{
    // The argument list may span lines and ends at the first ")". Comments are cut beforehand, so
    // a parenthesis inside one cannot end it early.
    static const std::regex command(R"(\b(korvel_library|target_link_libraries|korvel_qml_module)\s*\(([^)]*)\))");
    static const std::regex projectTarget("^korvel_\\w+$");
    DependencyGraph graph;
    const auto isCMakeLists = [](const fs::path& path) { return path.filename() == "CMakeLists.txt"; };
    for (const std::string& file : filesUnder(root, "", isCMakeLists)) {
        const std::string text = textWithoutComments(fs::path(root) / file);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), command); match != std::sregex_iterator();
             ++match) {
            std::istringstream arguments((*match)[2].str());
            std::string target;
            if (!(arguments >> target))
                continue;
            if ((*match)[1] == "korvel_qml_module") {
                // A module "Foo" gives the edge "Fooplugin" → "Foo"; its other arguments are not
                // read.
                graph[target + "plugin"].insert(target);
                graph.try_emplace(target);
                continue;
            }
            graph.try_emplace(target);
            // Keywords such as PUBLIC, outside libraries such as Qt6::Core and source file names
            // fail the pattern, so only project targets become edges.
            for (std::string word; arguments >> word;)
                if (std::regex_match(word, projectTarget)) {
                    graph[target].insert(word);
                    graph.try_emplace(word);
                }
        }
    }
    return graph;
}

} // namespace korvel::layering
