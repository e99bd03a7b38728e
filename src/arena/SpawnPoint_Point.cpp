#include "arena/SpawnPoint_Point.h"

#include "engine/collision/collider.h"

namespace skylorn {

namespace {

// Only robots take a point; the character, shots and cores pass over it freely.
bool isRobot(const sky::Collider& other) {
    return other.compareTag("bot");
}

} // namespace

void SpawnPoint_Point::onTriggerEnter(sky::Collider& other) {
    if (isRobot(other)) {
        ocupantes = true;
    }
}

void SpawnPoint_Point::onTriggerExit(sky::Collider& other) {
    if (isRobot(other)) {
        ocupantes = false;
    }
}

} // namespace skylorn
