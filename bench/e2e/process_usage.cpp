/*
 * Adds up the memory of a process and its descendants from the text files under /proc. One pass
 * maps each process to its parent, the tree is grown from that map, and single fields are then
 * read for its members. The processes run on meanwhile, so the figures are not from one instant.
 */
#include "process_usage.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veltaro::bench {

namespace {

namespace fs = std::filesystem;

// Parent of every process, from the field after the parenthesised name in /proc/N/stat.
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> result;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The name may itself hold parentheses, so the last one counts: "42 (a) b) S 7" gives
        // state S and parent 7. An empty line, as from a process already gone, is skipped.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        result[std::stoi(name)] = parent;
    }
    return result;
}

// A "Name:   123 kB" field of a /proc file, or 0.
long kibField(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name, 0) == 0) {
            return std::stol(line.substr(name.size()));
        }
    }
    // A process that has ended since the listing thus adds nothing to the sums.
    return 0;
}

std::string procFile(pid_t pid, const char* name) {
    return "/proc/" + std::to_string(pid) + "/" + name;
}

} // namespace

ProcessUsage processUsage(pid_t pid) {
    const auto all = parents();
    std::vector<pid_t> tree{pid};
    // The vector grows while it is walked, so grandchildren are found in later rounds; push_back
    // may move the elements, hence the index.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [child, parent] : all) {
            if (parent == tree[i]) {
                tree.push_back(child);
            }
        }
    }
    ProcessUsage usage;
    for (const pid_t member : tree) {
        usage.residentKiB += kibField(procFile(member, "status"), "VmRSS:");
        if (member != pid) {
            usage.childrenProportionalKiB += kibField(procFile(member, "smaps_rollup"), "Pss:");
        }
    }
    usage.ownProportionalKiB = kibField(procFile(pid, "smaps_rollup"), "Pss:");
    usage.ownPrivateDirtyKiB = kibField(procFile(pid, "smaps_rollup"), "Private_Dirty:");
    usage.processes = static_cast<int>(tree.size());
    std::error_code ignored;
    // A directory that cannot be opened gives the end iterator, leaving the count at 0.
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored);
         it != fs::directory_iterator(); ++it) {
        ++usage.descriptors;
    }
    return usage;
}

} // namespace veltaro::bench
