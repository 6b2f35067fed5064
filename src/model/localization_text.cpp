/*
 * Parses the two XML text resources into maps from key to text and answers look-ups from them. A
 * look-up goes through its table's accessor, which reads the resource on first use; a changed code
 * reads it again at once. Each map holds just the current language or style. The setters come in
 * pairs: one stores the code in the preferences, then calls the other, which switches the table.
 */
#include "model/localization_text.h"

#include <optional>
#include <pugixml.hpp>

#include "platform/core/debug.h"
#include "platform/core/process_state.h"
#include "platform/core/resources.h"
#include "platform/storage/preference_store.h"

namespace {

// All text below the node, as the element's inner text. Walked without
// recursion: a table may nest elements deeper than the stack would take.
void AppendInnerText(const pugi::xml_node& node, std::string& out) {
    // With "Get ", a nested element holding "5", then " now", the walk adds "Get ", steps down and
    // adds "5", climbs back to the nested element and moves on to its sibling, giving "Get 5 now".
    pugi::xml_node child = node.first_child();
    while (child) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element && child.first_child()) {
            child = child.first_child();
            continue;
        }
        // Next in document order, climbing back no higher than the node.
        while (child && child != node && !child.next_sibling()) child = child.parent();
        if (!child || child == node) break;
        child = child.next_sibling();
    }
}

void ReadTable(LocalizationText::Table& table, std::string_view resource, std::string_view code) {
    // Cleared before the load, so a missing resource leaves an empty table and not the texts of
    // the previous code. For the language table this also invalidates references handed out by
    // TextOf.
    table.clear();
    const std::optional<std::string> text = Resources::LoadText(resource);
    if (!text) return;  // the resource logs its own absence
    const size_t count = LocalizationText::AddEntries(table, *text, code, resource);
    Debug::Log(std::string(resource) + ": " + std::to_string(count) + " texts for " +
               std::string(code));
}

}  // namespace

// Adds to what the table already holds, so a key left from an earlier call counts as a duplicate;
// ReadTable clears the table first.
size_t LocalizationText::AddEntries(Table& table, std::string_view xmlText, std::string_view code,
                                    std::string_view resource) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        Debug::LogError(std::string(resource) + " is not readable XML: " + parsed.description() +
                        " at offset " + std::to_string(parsed.offset));
        return 0;
    }
    const pugi::xml_node root = doc.document_element();
    const pugi::xml_node container =
        root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!container) {
        Debug::LogError(std::string(resource) + " has no container of text entries");
        return 0;
    }

    size_t count = 0;
    for (const pugi::xml_node& entry : container.children("TextKey")) {
        const std::string key = entry.attribute("name").value();
        pugi::xml_node textNode;
        for (const pugi::xml_node& child : entry.children()) {
            if (child.type() == pugi::node_element && code == child.name()) {
                textNode = child;
                break;
            }
        }
        if (!textNode) continue;  // no text in this language or style

        std::string text;
        AppendInnerText(textNode, text);
        // Faults of the table stay visible on screen instead of stopping the load.
        auto found = table.find(key);
        // A repeated key loses its first text and shows the marker, and a third copy ends the same
        // way. Two entries named A leave one row in an empty table but return a count of 2.
        if (found != table.end()) {
            table.erase(found);
            table.emplace(key, key + std::string(kDuplicateMarker));
        } else {
            // An element that is present but empty gets a visible message, while a key skipped
            // above stays out of the table and looks up as empty text.
            if (text.empty()) text = "No Text for " + key + " found";
            table.emplace(key, std::move(text));
        }
        ++count;
    }
    return count;
}

void LocalizationText::CreateContent() {
    ReadTable(_content, kLanguageResource, _language);
    _contentLoaded = true;
}

void LocalizationText::CreateInsigniaContent() {
    ReadTable(_insigniaContent, kInsigniaResource, _insigniaType);
    _insigniaContentLoaded = true;
}

const LocalizationText::Table& LocalizationText::Content() {
    if (!_contentLoaded) CreateContent();
    return _content;
}

const LocalizationText::Table& LocalizationText::InsigniaContent() {
    if (!_insigniaContentLoaded) CreateInsigniaContent();
    return _insigniaContent;
}

std::string LocalizationText::GetText(std::string_view key) {
    return TextOf(key);
}

const std::string& LocalizationText::TextOf(std::string_view key) {
    // Static, so the reference returned for a missing key stays valid after the call.
    static const std::string kNone;
    const Table& table = Content();
    auto found = table.find(key);
    return found == table.end() ? kNone : found->second;
}

std::string LocalizationText::GetInsigniaText(std::string_view key) {
    const Table& table = InsigniaContent();
    auto found = table.find(key);
    return found == table.end() ? std::string() : found->second;
}

std::string LocalizationText::GetRankText(int rank) {
    const std::string key = "RANK_" + std::to_string(rank);
    // Rank 20 reads RANK_20 from the insignia table, rank 21 reads RANK_21 from the language
    // table.
    return rank <= 20 ? GetInsigniaText(key) : GetText(key);
}

void LocalizationText::SetLanguage(std::string_view code) {
    PlayerPrefs::SetString(COUNTRY, code);
    SetLanguageCode(code);
}

void LocalizationText::SetLanguageCode(std::string_view code) {
    if (code == _language) return;
    // Set before the read, since CreateContent picks the entries by _language.
    _language = std::string(code);
    CreateContent();
}

void LocalizationText::SetInsigniaType(std::string_view code) {
    PlayerPrefs::SetString(INSIGNIA_TYPE, code);
    SetInsigniaTypeCode(code);
}

void LocalizationText::SetInsigniaTypeCode(std::string_view code) {
    if (code == _insigniaType) return;
    _insigniaType = std::string(code);
    CreateInsigniaContent();
}

void LocalizationText::ApplyStoredOrDefault(std::string_view defaultLanguage,
                                            std::string_view defaultInsignia) {
    auto choose = [](std::string_view key, std::string_view fallback,
                     bool (*known)(std::string_view)) {
        if (!PlayerPrefs::HasKey(key)) return std::string(fallback);
        std::string stored = PlayerPrefs::GetString(key);
        if (known(stored)) return stored;
        Debug::LogError("Stored " + std::string(key) + " \"" + stored +
                        "\" is no known code; using " + std::string(fallback));
        return std::string(fallback);
    };
    // The setters also write the chosen code back, so a default used here becomes the stored value
    // for the next start.
    SetInsigniaType(choose(INSIGNIA_TYPE, defaultInsignia, &IsInsigniaCode));
    SetLanguage(choose(COUNTRY, defaultLanguage, &IsLanguageCode));
}

// Clearing the loaded flags makes the next look-up read the resource again; the stored preferences
// are left alone.
void LocalizationText::ResetForTests() {
    _language = "EN";
    _insigniaType = "US";
    _content.clear();
    _insigniaContent.clear();
    _contentLoaded = false;
    _insigniaContentLoaded = false;
}

namespace {
const ProcessState::Registrar kReset("LocalizationText", [] { LocalizationText::ResetForTests(); });
}
