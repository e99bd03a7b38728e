// Clip files are JSON (comments allowed), one or more clips each:
//
// { "clips": [ {
//     "name": "bot_01_walk",
//     "length": 1.2,          seconds; optional, the last key's time by default
//     "wrapMode": "Loop",     optional: Default (the player's), Once, Loop, PingPong, ClampForever
//     "joints": {             by path under the animated object; "" is the object itself
//       "": { "position": [[0, 0, 0, 0], [0.6, 0, 0.1, 0]] },
//       "joint_base/joint_middle": {
//         "rotation": [[0, 0, 0, 0], [0.6, 0, 30, 0]],   [time, x, y, z], Euler degrees
//         "quaternion": [[0, 0, 0, 0, 1]],               [time, x, y, z, w], instead of rotation
//         "scale": [[0, 1, 1, 1]]                        [time, x, y, z]
//       } } } ] }
//
// Key times lie within the length; rotations between keys take the short way round, so a
// turn of 180 degrees or more needs keys in between.
#include "engine/anim/clip_library.h"

#include "core/log.h"
#include "core/maths.h"
#include "platform/content_json.h"
#include "platform/json_fields.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace sky {

namespace {

using Json = nlohmann::json;

// Where in the file a problem sits, for the message that stops the process.
struct Place {
    // A reference to the caller's string, so a Place must not outlive the load that made it.
    const std::string& file;
    // Empty until the clip's name has been read; fail then leaves the clip out of the message.
    std::string clip;
    std::optional<std::string> joint; // "" is the animated object itself

    // Joins the parts known so far, such as: clip file "a.json", clip "walk", joint "arm":
    // problem. The joint is optional rather than a plain string because an empty path is a real
    // joint and must still be named. As fail is noreturn, contentError must not return either.
    [[noreturn]] void fail(const std::string& problem) const {
        std::string at = "clip file \"" + file + "\"";
        if (!clip.empty()) {
            at += ", clip \"" + clip + "\"";
        }
        if (joint) {
            at += ", joint \"" + *joint + "\"";
        }
        contentError(at + ": " + problem);
    }
};

// Names must match exactly, case included. A value that is not a string skips the search and meets
// the same failure as an unknown name.
WrapMode parseWrapMode(const Json& value, const Place& place) {
    static constexpr std::pair<std::string_view, WrapMode> kModes[] = {
        {"Default", WrapMode::Default},
        {"Once", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong},
        {"ClampForever", WrapMode::ClampForever},
    };
    if (value.is_string()) {
        for (const auto& [name, mode] : kModes) {
            if (value.get<std::string>() == name) {
                return mode;
            }
        }
    }
    place.fail("wrapMode " + value.dump() +
               " is not one of Default, Once, Loop, PingPong, ClampForever");
}

// Each key is [time, v0, v1, ...] with `width` values after the time.
std::vector<std::vector<float>> parseKeys(const Json& keys, const char* channel, std::size_t width,
                                          const Place& place) {
    const std::string what = std::string(channel) + " keys";
    if (!keys.is_array() || keys.empty()) {
        place.fail(what + " must be a non-empty array of [time, ...] arrays");
    }
    std::vector<std::vector<float>> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& key = keys[i];
        // With width 3, [0.6, 0, 0.1, 0] passes as four numbers, while [0.6, 0, 0.1] is refused.
        // This check is what lets parseClip index k[1] to k[width] without testing sizes again.
        const bool numbers =
            key.is_array() && std::all_of(key.begin(), key.end(), JsonFields::isFloat);
        if (!numbers || key.size() != width + 1) {
            place.fail(what + ": key " + std::to_string(i) + " " + key.dump() + " needs " +
                       std::to_string(width + 1) + " numbers");
        }
        std::vector<float>& values = out.emplace_back();
        for (const Json& v : key) {
            values.push_back(v.get<float>());
        }
    }
    return out;
}

// The keys of one joint as read, before the clip exists. An empty list means the channel was not
// given, as parseKeys refuses an empty array.
struct JointKeys {
    std::string path;
    std::vector<std::vector<float>> position;
    std::vector<std::vector<float>> euler;
    std::vector<std::vector<float>> quaternion;
    std::vector<std::vector<float>> scale;
};

// Fills one list per channel found. The place passed in already names the joint, so failures here
// and in parseKeys point at it.
JointKeys parseJoint(const std::string& path, const Json& channels, const Place& place) {
    if (!channels.is_object()) {
        place.fail("must be an object of position, rotation, quaternion and scale keys");
    }
    JointKeys joint{path, {}, {}, {}, {}};
    for (const auto& [channel, keys] : channels.items()) {
        if (channel == "position") {
            joint.position = parseKeys(keys, "position", 3, place);
        } else if (channel == "rotation") {
            joint.euler = parseKeys(keys, "rotation", 3, place);
        } else if (channel == "quaternion") {
            joint.quaternion = parseKeys(keys, "quaternion", 4, place);
        } else if (channel == "scale") {
            joint.scale = parseKeys(keys, "scale", 3, place);
        } else {
            place.fail("unknown channel \"" + channel +
                       "\" (position, rotation, quaternion, scale)");
        }
    }
    // Both kinds end up in the clip through addRotationKey, so a joint may use one or the other
    // but not a blend of the two.
    if (!joint.euler.empty() && !joint.quaternion.empty()) {
        place.fail("has both rotation and quaternion keys");
    }
    return joint;
}

// Takes the latest time over every joint and channel. It starts from 0, so a clip without keys, or
// with none after 0, gives 0, which parseClip refuses as a length.
float lastKeyTime(const std::vector<JointKeys>& joints) {
    float last = 0.0f;
    for (const JointKeys& j : joints) {
        for (const auto* keys : {&j.position, &j.euler, &j.quaternion, &j.scale}) {
            for (const std::vector<float>& key : *keys) {
                last = std::max(last, key[0]);
            }
        }
    }
    return last;
}

// Both bounds are inclusive: with length 1.2, a key at 1.2 is fine. Place is taken by non-const
// reference to name the joint during the check, and the joint is cleared again at the end.
void checkTimes(const JointKeys& joint, float length, Place& place) {
    place.joint = joint.path;
    for (const auto* keys : {&joint.position, &joint.euler, &joint.quaternion, &joint.scale}) {
        for (const std::vector<float>& key : *keys) {
            if (key[0] < 0.0f || key[0] > length) {
                place.fail("key time " + std::to_string(key[0]) + " is outside 0.." +
                           std::to_string(length));
            }
        }
    }
    place.joint.reset();
}

// Works in three steps: read all fields, check the key times, then build the clip. Checking must
// wait because nlohmann::json visits an object's fields in sorted order, so "joints" comes before
// "length" whatever the file's order.
std::unique_ptr<AnimationClip> parseClip(const Json& entry, const std::string& file) {
    Place place{file, {}, std::nullopt};
    // The entry is const, and operator[] on a const object needs the key to exist, so contains has
    // to be tested first.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
        place.fail("every clip needs a \"name\" string");
    }
    place.clip = entry["name"].get<std::string>();
    WrapMode wrapMode = WrapMode::Default;
    // Stands for "not given"; it cannot clash with a length from the file, which must be above 0.
    float length = -1.0f;
    std::vector<JointKeys> joints;
    for (const auto& [field, value] : entry.items()) {
        if (field == "name") {
            continue;
        }
        if (field == "length") {
            if (!JsonFields::isFloat(value) || value.get<float>() <= 0.0f) {
                place.fail("length must be a number of seconds above 0");
            }
            length = value.get<float>();
        } else if (field == "wrapMode") {
            wrapMode = parseWrapMode(value, place);
        } else if (field == "joints") {
            if (!value.is_object()) {
                place.fail("joints must be an object keyed by joint path");
            }
            for (const auto& [path, channels] : value.items()) {
                // Set before parsing so that a failure inside names this joint, and cleared after
                // the loop so that a later field's failure does not.
                place.joint = path;
                joints.push_back(parseJoint(path, channels, place));
            }
            place.joint.reset();
        } else {
            place.fail("unknown field \"" + field + "\" (name, length, wrapMode, joints)");
        }
    }
    // With last keys at 0.6 and 1.2 the length becomes 1.2. A clip without keys passes only if it
    // states a length, so the length is above 0 from here on; ClipPlayer divides by it when it
    // advances synced layers.
    if (length < 0.0f) {
        length = lastKeyTime(joints);
        if (length <= 0.0f) {
            place.fail("has no length and no key after time 0");
        }
    }
    // Needed for a derived length too: no key can then lie beyond it, but a negative time is still
    // caught.
    for (const JointKeys& j : joints) {
        checkTimes(j, length, place);
    }
    auto clip = std::make_unique<AnimationClip>(place.clip, length, wrapMode);
    for (const JointKeys& j : joints) {
        for (const auto& k : j.position) {
            clip->addPositionKey(j.path, k[0], Vec3(k[1], k[2], k[3]));
        }
        for (const auto& k : j.euler) {
            // The call is to the free function euler, which turns the three angles into a
            // rotation; j.euler is the list of keys.
            clip->addRotationKey(j.path, k[0], euler(k[1], k[2], k[3]));
        }
        for (const auto& k : j.quaternion) {
            // Assigned by name, so the file's x, y, z, w order holds whatever order a constructor
            // would take.
            Quat q;
            q.x = k[1];
            q.y = k[2];
            q.z = k[3];
            q.w = k[4];
            // A zero quaternion has no direction and cannot be normalised. Other lengths are
            // accepted and passed on as they are.
            if (glm::dot(q, q) <= 0.0f) {
                place.joint = j.path;
                place.fail("a quaternion key is zero");
            }
            clip->addRotationKey(j.path, k[0], q);
        }
        for (const auto& k : j.scale) {
            clip->addScaleKey(j.path, k[0], Vec3(k[1], k[2], k[3]));
        }
    }
    return clip;
}

} // namespace

// Goes through tryLoadFile and raises its message again, so both ways of loading leave the same
// clips behind after an error.
void ClipLibrary::loadFile(const std::string& path) {
    if (const std::optional<std::string> error = tryLoadFile(path)) {
        contentError(*error);
    }
}

// Turns a content error raised anywhere below readFile into a returned message; an empty optional
// means the whole file was read.
std::optional<std::string> ClipLibrary::tryLoadFile(const std::string& path) {
    return catchContentError([&] { readFile(path); });
}

// Adds clips one at a time, not as a batch: if the third clip of a file is broken, the first two
// are already in m_clips.
void ClipLibrary::readFile(const std::string& path) {
    const Json root = readContentJson(path, "clip file");
    if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array()) {
        contentError("clip file \"" + path + "\" needs a \"clips\" array");
    }
    for (const Json& entry : root["clips"]) {
        std::unique_ptr<AnimationClip> clip = parseClip(entry, path);
        // Earlier clips of this same file are in m_clips by now, so a name repeated within one
        // file is caught as well as one repeated across files.
        if (find(clip->name())) {
            contentError("clip file \"" + path + "\": clip \"" + clip->name() +
                         "\" is defined twice");
        }
        // Only the owning pointer moves, here and when the vector grows, so the clip's address
        // stays the same.
        m_clips.push_back(std::move(clip));
    }
}

// A linear search; readFile refuses repeated names, so at most one clip can match.
const AnimationClip* ClipLibrary::find(std::string_view name) const {
    for (const auto& c : m_clips) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

const AnimationClip& ClipLibrary::clip(std::string_view name) const {
    if (const AnimationClip* found = find(name)) {
        return *found;
    }
    contentError("clip \"" + std::string(name) + "\" is not in any loaded clip file");
}

} // namespace sky
