#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {

class KeyValueStore;

// The submissions (scores with their replays, achievements' progress) that the server has
// not acknowledged yet, kept in the player's store so that neither a lost connection nor a
// closed game loses one. Each goes out until the server answers it, in the order reported;
// one already there (the same key) is not added twice.
class ServiceOutbox {
public:
    static constexpr const char* kStoreKey = "servicesOutbox";

    struct Submission {
        std::string key;  // what it is, once: a score's round id and board, an achievement's id
        std::string path; // where it is posted
        std::string body; // the JSON posted
    };

    // What the store holds; a value the game cannot have written is said once and dropped.
    explicit ServiceOutbox(KeyValueStore& store);

    // False when one of that key is waiting already.
    bool add(Submission submission);
    void remove(std::string_view key);
    const std::vector<Submission>& waiting() const { return m_waiting; }
    bool contains(std::string_view key) const;

private:
    void keep();

    KeyValueStore& m_store;
    std::vector<Submission> m_waiting;
};

} // namespace sky
