/*
 * Turns each hook call into a "label.hook" string, such as "a.start" for the label "a", appended
 * to one shared vector, so the order of calls across several components can be compared as plain
 * text.
 */
#pragma once

#include "engine/scene/component.h"

#include <string>
#include <vector>

namespace skytest {

// A component that writes every lifecycle hook it receives into a shared log.
class Recorder : public sky::Component {
public:
    Recorder(std::vector<std::string>& log, std::string label)
        : m_log(log), m_label(std::move(label)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) { m_log.push_back(m_label + "." + hook); }

    // Held by reference, so the vector must outlive every hook call, including onDestroy.
    std::vector<std::string>& m_log;
    std::string m_label;
};

} // namespace skytest
