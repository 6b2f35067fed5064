/*
 * Walks a source tree and reports the #include lines that its table of layers does not allow.
 * CheckLayers gathers and sorts the files, reads them line by line through ParseInclude, and uses
 * LayerOf on both the file and the quoted target before looking the pair up in Allowed. Includes
 * in angle brackets are checked for SDL alone. Nothing is preprocessed, so an include under a
 * false #if counts too.
 */
#include "layers/layer_rules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

std::string LayerViolation::Describe() const {
    return file + ":" + std::to_string(line) + ": #include " + include + ": " + why;
}

std::string LayerOf(const std::string& path) {
    // Must come before the folder test below, which would call these files "platform". The closing
    // slash keeps a folder whose name merely begins with "testing" out of this layer.
    if (path.rfind("platform/testing/", 0) == 0) return "testing";
    // Without a slash, find returns npos and substr gives the whole path, which the next line
    // recognises as a file in no folder.
    const std::string top = path.substr(0, path.find('/'));
    if (top == path) return "";  // not in a folder
    if (top == "platform" || top == "model" || top == "frontend" || top == "app") return top;
    if (top == "shell" || top == "battle" || top == "lobby" || top == "services") return "game";
    return "";
}

namespace {
// Built on the first call and shared afterwards. Any layer name that LayerOf can return needs a
// key here, because CheckLayers looks it up with at(), which throws on a missing one.
const std::map<std::string, std::set<std::string>>& Allowed() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"platform", {"platform"}},
        {"testing", {"platform", "testing"}},
        {"model", {"platform", "model"}},
        {"game", {"platform", "model", "game"}},
        {"frontend", {"platform", "frontend"}},
        {"app", {"platform", "model", "game", "frontend", "app"}},
    };
    return allowed;
}

// The target of an #include line with its delimiter ('"' or '<'), or none.
bool ParseInclude(const std::string& line, char& open, std::string& target) {
    // Blanks are allowed before and after the hash, so "  # include <SDL.h>" gives '<' and SDL.h.
    // A line that begins with // stops at the first test.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    // This compares just the seven letters; #include_next gets past it, but its underscore then
    // fails the delimiter test.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return false;
    open = line[i];
    const size_t end = line.find(open == '"' ? '"' : '>', i + 1);
    if (end == std::string::npos) return false;
    target = line.substr(i + 1, end - i - 1);
    return true;
}

std::string Joined(const std::set<std::string>& layers) {
    std::string out;
    for (const std::string& l : layers) out += (out.empty() ? "" : ", ") + l;
    return out;
}
}  // namespace

std::vector<LayerViolation> CheckLayers(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    // The directory iterator promises no order. Sorting makes the report the same on each run, so
    // it can be compared with a fixed list.
    std::sort(files.begin(), files.end());
    std::vector<LayerViolation> out;
    for (const fs::path& file : files) {
        // The generic form has forward slashes on any platform, as LayerOf expects.
        const std::string rel = fs::relative(file, root).generic_string();
        const std::string layer = LayerOf(rel);
        std::ifstream in(file);
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            char open = 0;
            std::string target;
            if (!ParseInclude(text, open, target)) continue;
            if (open == '<') {
                // A prefix test, so SDL_image.h is caught as well as SDL.h.
                if (target.rfind("SDL", 0) == 0 && layer != "frontend")
                    out.push_back(
                        {rel, lineNo, "<" + target + ">", "only the front end includes SDL"});
                continue;
            }
            const std::string targetLayer = LayerOf(target);
            if (layer.empty()) {
                // This case has to precede the table lookup, since an empty layer has no key and
                // at() would throw.
                out.push_back({rel, lineNo, '"' + target + '"', "the file is in no known folder"});
            } else if (targetLayer.empty()) {
                // A target such as "engine.h", written relative to its own folder, ends up here
                // even if the file exists beside the includer.
                out.push_back({rel, lineNo, '"' + target + '"',
                               "includes name a path from src/ (folder/file.h)"});
            } else if (!Allowed().at(layer).count(targetLayer)) {
                out.push_back({rel, lineNo, '"' + target + '"',
                               layer + " may include " + Joined(Allowed().at(layer)) + ", not " +
                                   targetLayer});
            }
        }
    }
    return out;
}
