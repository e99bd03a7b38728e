#pragma once

namespace sky {

// The persistent store of integers, floats and strings by key.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
};

} // namespace sky
