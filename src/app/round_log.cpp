/*
 * Follows a round through calls on either side of each world step. While it runs, frames and time
 * are counted; after the fatal hit the log waits for the arena to report the result saved, and
 * describe() then builds the summary from the difference between the statistics now and the copy
 * begin() took. endOfRun() closes a round that is still waiting.
 */
#include "app/round_log.h"

#include "arena/SpawnBots_Core.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"

#include <string>

namespace skylorn {

namespace {

std::string BotName(int type) {
    return "bot0" + std::to_string(type);
}

// Counted from 1; 0 means that no character is active.
int ShownCharacter(const InGame_Navigation& nav) {
    for (std::size_t i = 0; i < nav.playerChars.size(); ++i) {
        if (nav.playerChars[i]->activeSelf()) {
            return int(i) + 1;
        }
    }
    return 0;
}

// The arena's controller while a round can be played, else null.
InGame_Navigation* Arena(sky::World& world) {
    sky::SceneObject* manager = world.find("Game_Manager");
    auto* nav = manager ? manager->getComponent<InGame_Navigation>() : nullptr;
    return nav && !nav->stagesList.empty() ? nav : nullptr;
}

} // namespace

void RoundLog::begin() {
    m_running = true;
    m_statistics = DataHolder::op_Statistics;
    m_seconds = 0.0;
    m_frames = 0;
}

void RoundLog::beforeFrame(sky::World& world) {
    m_arenaBeforeStep = Arena(world);
}

bool RoundLog::afterFrame(sky::World& world) {
    InGame_Navigation* nav = Arena(world);
    // A missing or changed arena drops the round without a summary. m_wasOver is set so that the
    // next playable frame counts as a beginning.
    if (!nav || nav != m_arenaBeforeStep) {
        m_running = false;
        m_wasOver = true;
        m_awaitingResult = false;
        return false;
    }
    const bool over = DataHolder::GameOver();
    const bool beginning = m_wasOver && !over;
    if (beginning) {
        begin();
    }
    m_wasOver = over;
    if (m_running) {
        ++m_frames;
        // The first frame is counted but adds no time: three frames of 0.02 s give 3 frames and
        // 0.04 s.
        if (!beginning) {
            m_seconds += double(world.time().deltaTime); // from the round's start on
        }
        // Tested after the counting, so the fatal frame is included and the frames spent waiting
        // for the result are not.
        if (over) {
            m_running = false;
            m_awaitingResult = true;
        }
    }
    if (!m_awaitingResult || !nav->roundSaved) {
        return false;
    }
    describe(*nav);
    return true;
}

bool RoundLog::endOfRun(sky::World& world) {
    InGame_Navigation* nav = Arena(world);
    if (!nav || !m_awaitingResult) {
        return false;
    }
    // Has to come before describe(), which reads the statistics as they stand.
    nav->SaveRoundResult();
    describe(*nav);
    return true;
}

void RoundLog::describe(const InGame_Navigation& nav) {
    m_awaitingResult = false;
    ++m_rounds;
    nlohmann::json destroyed = nlohmann::json::object();
    nlohmann::json fatal = nullptr;
    int cores = 0;
    for (int type = 1; type <= SpawnBots_Core::kBotTypes; ++type) {
        const auto d = std::size_t(DataHolder::DestroyedIndex(type));
        const auto l = std::size_t(DataHolder::RoundsLostToIndex(type));
        // With 12 at the start of the round and 15 now, the round destroyed 3.
        destroyed[BotName(type)] = DataHolder::op_Statistics[d] - m_statistics[d];
        cores += DataHolder::op_Statistics[d] - m_statistics[d];
        // The fatal type is the one whose count of lost rounds grew; when none grew it stays null.
        if (DataHolder::op_Statistics[l] > m_statistics[l]) {
            fatal = BotName(type);
        }
    }
    m_last = {
        {"round", m_rounds},
        {"stage", DataHolder::GameStage() + 1},
        {"character", ShownCharacter(nav)},
        {"mode", DataHolder::GameMode() == 1 ? "daily" : "normal"},
        {"seed", m_seed},
        {"score", SpawnBots_Core::numberCoreTotal},
        {"cores", cores},
        {"destroyed", destroyed},
        {"fatal", fatal},
        {"seconds", m_seconds},
        {"frames", m_frames},
    };
}

} // namespace skylorn
