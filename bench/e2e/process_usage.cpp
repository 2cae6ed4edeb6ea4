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

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

} // namespace

ProcessUsage processUsage(pid_t pid) {
    const auto all = parents();
    std::vector<pid_t> tree{pid};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [child, parent] : all) {
            if (parent == tree[i]) {
                tree.push_back(child);
            }
        }
    }
    ProcessUsage usage;
    for (const pid_t member : tree) {
        usage.residentKiB += residentKiB(member);
    }
    usage.processes = static_cast<int>(tree.size());
    std::error_code ignored;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored);
         it != fs::directory_iterator(); ++it) {
        ++usage.descriptors;
    }
    return usage;
}

} // namespace veltaro::bench
