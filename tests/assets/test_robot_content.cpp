#include "platform/render/texture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

using Json = nlohmann::json;

std::filesystem::path assetsDir() {
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return dir ? dir : SKYLORN_ASSET_DIR;
}

Json readJson(const std::string& file) {
    std::ifstream in(assetsDir() / file);
    return Json::parse(in, nullptr, true, true); // comments allowed, as the loaders allow them
}

const Json* childNamed(const Json& object, const std::string& name) {
    if (!object.contains("children")) {
        return nullptr;
    }
    for (const Json& child : object.at("children")) {
        if (child.at("name") == name) {
            return &child;
        }
    }
    return nullptr;
}

// A joint no playing clip moves keeps the pose the last clip left, so a robot's clips must all
// pose the same joints, or a walk's swing stays frozen into the stand that follows it.
TEST(RobotContent, EveryClipOfARobotPosesTheSameJoints) {
    std::map<std::string, std::map<std::string, std::set<std::pair<std::string, std::string>>>>
        posedByClip; // type prefix -> clip -> (joint, channel)
    const Json file = readJson("clips/robots.json");
    for (const Json& clip : file.at("clips")) {
        const std::string name = clip.at("name");
        auto& posed = posedByClip[name.substr(0, 6)][name];
        for (const auto& [joint, channels] : clip.at("joints").items()) {
            for (const auto& [channel, keys] : channels.items()) {
                posed.emplace(joint, channel);
            }
        }
    }
    ASSERT_EQ(posedByClip.size(), 5u);
    for (const auto& [type, clips] : posedByClip) {
        const auto& [firstName, first] = *clips.begin();
        for (const auto& [name, posed] : clips) {
            EXPECT_EQ(posed, first) << name << " against " << firstName;
        }
    }
}

// A robot stands on its controller: a capsule that does not end at the pivot leaves the
// robot floating above the floor, or sunk into it. One shorter than wide is a ball round
// its centre.
TEST(RobotContent, EveryRobotsControllerEndsAtItsPivot) {
    const Json file = readJson("templates/robots.json");
    ASSERT_EQ(file.at("templates").size(), 5u);
    for (const Json& robot : file.at("templates")) {
        const Json* controller = nullptr;
        for (const Json& component : robot.at("components")) {
            if (component.at("type") == "CharacterController") {
                controller = &component;
            }
        }
        ASSERT_NE(controller, nullptr) << robot.at("name");
        const double radius = controller->at("radius");
        const double halfHeight = std::max(double(controller->at("height")) * 0.5, radius);
        EXPECT_NEAR(double(controller->at("center").at(1)) - halfHeight, 0.0, 1e-3)
            << robot.at("name");
    }
}

// The type-5 track takes its body's material, the robot skin, and scrolls it along u: its belt
// must draw from the skin's dark tread band only, in every skin, or panels roll round it.
TEST(RobotContent, TheTrackDrawsOnlyTheSkinsTread) {
    const Json file = readJson("templates/robots.json");
    const Json* robot = nullptr;
    for (const Json& t : file.at("templates")) {
        if (t.at("name") == "bot_05") {
            robot = &t;
        }
    }
    ASSERT_NE(robot, nullptr);
    const Json* base = childNamed(*robot, "joint_base");
    ASSERT_NE(base, nullptr);
    for (int skin = 0; skin < 5; ++skin) {
        const auto texture = sky::Texture::fromFile(assetsDir() / "textures" /
                                                    ("robot_skin" + std::to_string(skin) + ".png"));
        // Mean brightness of the skin's row at v (rows run from the top, v from the bottom).
        const auto brightness = [&](double v) {
            const int y = std::clamp(int((1.0 - v) * texture->height()), 0, texture->height() - 1);
            double sum = 0.0;
            for (int x = 0; x < texture->width(); ++x) {
                const std::size_t i = (std::size_t(y) * std::size_t(texture->width()) + x) * 4;
                const auto& p = texture->pixels();
                sum += p[i] + p[i + 1] + p[i + 2];
            }
            return sum / texture->width();
        };
        const double panel = brightness(0.4);
        for (const char* side : {"track_l", "track_r"}) {
            const Json* track = childNamed(*base, side);
            ASSERT_NE(track, nullptr) << side;
            const Json& mesh = track->at("components").at(0).at("mesh");
            ASSERT_EQ(mesh.at("kind"), "vertices");
            for (const Json& vertex : mesh.at("vertices")) {
                const double v = vertex.at("uv").at(1);
                EXPECT_LT(brightness(v), panel * 0.5) << side << " v " << v << " skin " << skin;
            }
        }
    }
}

} // namespace
