#include "app/sprite_catalogue.h"

#include <set>

#include "platform/core/resources.h"

std::vector<std::string> AllSpriteNames() {
    std::set<std::string> names(ResourceCatalogue::sprites().begin(), ResourceCatalogue::sprites().end());
    static const char* const kStyles[] = {"us", "us2", "us3", "us4", "kr", "kr2", "jp", "gb",
                                          "fr", "de", "au", "ca", "ru", "cn", "tw", "hi"};
    for (const char* s : kStyles) {
        for (int r = 1; r <= 20; ++r) names.insert(std::string(s) + "_rank_" + std::to_string(r));
    }
    for (int r = 21; r <= 40; ++r) names.insert("un_rank_" + std::to_string(r));
    for (const char* n : {"title_us", "start_us", "illust01_us", "illust02_us", "illust01_kr", "illust02_kr"}) names.insert(n);
    return {names.begin(), names.end()};
}
