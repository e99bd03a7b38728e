/*
 * Holds the waiting submissions in a vector and mirrors them as one JSON array under a single
 * store key. The constructor fills the vector from the store; after that, add() and remove()
 * change the vector first and have keep() write the whole list again. The array has the vector's
 * order, so a restart resumes in the same order.
 */
#include "net/service_outbox.h"

#include "core/log.h"
#include "platform/key_value_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace sky {

ServiceOutbox::ServiceOutbox(KeyValueStore& store) : m_store(store) {
    const std::string text = store.getString(kStoreKey);
    if (text.empty()) {
        return;
    }
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no array
    // and so ends in the warning below.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    bool whole = stored.is_array();
    if (whole) {
        for (const nlohmann::json& entry : stored) {
            // The null default makes a missing member fail the string test instead of throwing;
            // is_object() has to come first because value() throws on other types.
            if (!entry.is_object() || !entry.value("key", nlohmann::json()).is_string() ||
                !entry.value("path", nlohmann::json()).is_string() ||
                !entry.value("body", nlohmann::json()).is_string()) {
                // A bad entry costs only itself; the readable ones around it are still taken.
                whole = false;
                continue;
            }
            m_waiting.push_back({entry["key"].get<std::string>(), entry["path"].get<std::string>(),
                                 entry["body"].get<std::string>()});
        }
    }
    if (!whole) {
        logWarning(std::string("store key ") + kStoreKey +
                   " holds submissions the game cannot read; those are dropped");
        // Writing back what could be read keeps the next start from meeting the same bad entries.
        keep();
    }
}

bool ServiceOutbox::contains(std::string_view key) const {
    return std::any_of(m_waiting.begin(), m_waiting.end(),
                       [key](const Submission& s) { return s.key == key; });
}

bool ServiceOutbox::add(Submission submission) {
    if (contains(submission.key)) {
        return false;
    }
    m_waiting.push_back(std::move(submission));
    keep();
    return true;
}

void ServiceOutbox::remove(std::string_view key) {
    const auto removed =
        std::erase_if(m_waiting, [key](const Submission& s) { return s.key == key; });
    if (removed > 0) {
        keep();
    }
}

void ServiceOutbox::keep() {
    if (m_waiting.empty()) {
        m_store.deleteKey(kStoreKey);
        return;
    }
    nlohmann::json entries = nlohmann::json::array();
    for (const Submission& submission : m_waiting) {
        entries.push_back(
            {{"key", submission.key}, {"path", submission.path}, {"body", submission.body}});
    }
    m_store.setString(kStoreKey, entries.dump());
}

} // namespace sky
