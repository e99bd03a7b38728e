/*
 * Keeps a tree of sprites and labels in step with the screen a game-services client has set, and
 * sends the player's reply back. Each update compares that screen with the kind and version last
 * built: a difference replaces the children, and otherwise a showing screen lights the hovered
 * button and reads an answer. The builders work in units of 1/720 of the screen height, which
 * unit() turns into scene sizes; buttonUnderMouse() maps the mouse into the same units, so drawing
 * and hit testing share one set of button boxes.
 */
#include "engine/ui/service_screen_view.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "platform/game_services.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

constexpr float kDepth = 1.0f;          // in front of the camera, like the game's displays
constexpr float kLayoutHeight = 720.0f; // layout units per screen height

// The menus' own look: a cream card in an orange rim, navy ink, orange for what stands out.
constexpr Color kBackdrop{0.04f, 0.06f, 0.14f, 0.62f};
constexpr Color kRim{1.0f, 0.62f, 0.2f, 1.0f};
constexpr Color kPanel{1.0f, 0.97f, 0.88f, 0.98f};
constexpr Color kHeading{1.0f, 0.85f, 0.6f, 1.0f}; // the band the screen's title stands on
constexpr Color kCard{1.0f, 0.92f, 0.76f, 1.0f};
constexpr Color kCardDone{0.84f, 0.94f, 0.78f, 1.0f};
constexpr Color kTrack{0.86f, 0.8f, 0.68f, 1.0f};
constexpr Color kFill{0.92f, 0.5f, 0.12f, 1.0f};
constexpr Color kAccept{0.1f, 0.47f, 0.25f, 1.0f};
constexpr Color kDismiss{0.75f, 0.25f, 0.2f, 1.0f};
constexpr Color kHover{0.13f, 0.17f, 0.36f, 1.0f}; // the ring round the button under the mouse
constexpr Color kInk{0.13f, 0.17f, 0.36f, 1.0f};
constexpr Color kSoft{0.34f, 0.38f, 0.52f, 1.0f};
constexpr Color kAccent{0.7f, 0.28f, 0.04f, 1.0f};
constexpr Color kOnButton{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRimWidth = 8.0f;
constexpr float kHoverWidth = 6.0f;

// Breaks the text between words into lines of at most `width` characters (code points, so
// accented letters count once); a word longer than a line keeps a line of its own.
std::string wrapped(const std::string& text, std::size_t width) {
    // Fills lines greedily: with a width of 7, "one two three" gives "one two", as 3 + 1 + 3 just
    // fits, and then "three".
    std::string out;
    std::size_t lineLength = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string word = text.substr(start, end - start);
        // UTF-8 continuation bytes have the form 10xxxxxx, so leaving them out counts each code
        // point once: "é" takes two bytes and counts as 1.
        const std::size_t length = std::size_t(std::count_if(word.begin(), word.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
        // The 1 is the joining space. Testing lineLength keeps an overlong first word from leaving
        // an empty line before it.
        if (lineLength > 0 && lineLength + 1 + length > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += length;
        start = end + 1;
    }
    return out;
}

// Tests whether there is a score, not its value, so a score of 0 shows as "0" and only a missing
// one as the dash.
std::string scoreText(const std::optional<std::int64_t>& score) {
    return score ? std::to_string(*score) : std::string("–");
}

// A column of lines that are not all empty.
bool saysSomething(const std::string& lines) {
    return lines.find_first_not_of('\n') != std::string::npos;
}

} // namespace

void ServiceScreenView::start() {
    // With no turn or scale of its own, this object leaves the child offsets as unit() works them
    // out, at the depth unit() assumes.
    transform().setLocalPosition(Vec3(0.0f, 0.0f, kDepth));
    transform().setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().setLocalScale(Vec3(1.0f));
}

void ServiceScreenView::update() {
    GameServices* services = world().platform().services.get();
    if (!services) {
        return;
    }
    const ServiceScreen& screen = services->screen();
    // The kind alone would miss new content on a screen of the same kind, so a new version
    // rebuilds too.
    if (screen.version != m_version || screen.kind != m_kind) {
        // A screen answers from the frame after it shows: the key that opened it, when that
        // was this frame's, is not its answer, whichever of the two updates first.
        rebuild(screen);
        return;
    }
    if (showing()) {
        showHover();
        answer(*services);
    }
}

// Sends at most one answer a frame, since each branch returns. Escape is tested first, so it wins
// over a Return pressed in the same frame.
void ServiceScreenView::answer(GameServices& services) {
    Input& input = world().input();
    if (input.keyDown(Key::Escape)) {
        services.answerScreen(false);
        return;
    }
    if (input.keyDown(Key::Return) || input.keyDown(Key::KeypadEnter)) {
        services.answerScreen(true);
        return;
    }
    if (!input.mouseButtonDown(0)) {
        return;
    }
    if (const Button* clicked = buttonUnderMouse()) {
        services.answerScreen(clicked->accept);
    }
}

void ServiceScreenView::rebuild(const ServiceScreen& screen) {
    for (SceneObject* child : sceneObject().children()) {
        world().destroy(*child);
    }
    // The ring pointers belong to the children just destroyed, so the list must be emptied before
    // a builder fills it again.
    m_buttons.clear();
    // Recorded for None as well, so update() does not rebuild every frame and showing() turns
    // false once the client has no screen up.
    m_kind = screen.kind;
    m_version = screen.version;
    switch (screen.kind) {
    case ServiceScreen::Kind::SignIn:
        buildSignIn(screen);
        break;
    case ServiceScreen::Kind::Leaderboards:
        buildLeaderboards(screen);
        break;
    case ServiceScreen::Kind::Achievements:
        buildAchievements(screen);
        break;
    case ServiceScreen::Kind::None:
        break;
    }
}

void ServiceScreenView::buildSignIn(const ServiceScreen& screen) {
    const ServiceScreen::Labels& labels = screen.labels;
    rectangle({0.0f, 0.0f}, screenSize(), kBackdrop, 0);
    panel({600.0f, 280.0f});
    rectangle({0.0f, 110.0f}, {600.0f, 60.0f}, kHeading, 2);
    text(labels.heading, {0.0f, 110.0f}, 30.0f, kInk, TextAlignment::Centre, 3);
    text(labels.prompt, {0.0f, 20.0f}, 30.0f, kInk, TextAlignment::Centre, 3);
    button(labels.accept, {-130.0f, -80.0f}, {220.0f, 60.0f}, true);
    button(labels.dismiss, {130.0f, -80.0f}, {220.0f, 60.0f}, false);
}

void ServiceScreenView::buildLeaderboards(const ServiceScreen& screen) {
    const ServiceScreen::Labels& labels = screen.labels;
    rectangle({0.0f, 0.0f}, screenSize(), kBackdrop, 0);
    panel({1200.0f, 680.0f});
    rectangle({0.0f, 310.0f}, {1200.0f, 60.0f}, kHeading, 2);
    text(labels.heading, {0.0f, 310.0f}, 34.0f, kInk, TextAlignment::Centre, 3);
    text(screen.playerName, {580.0f, 310.0f}, 22.0f, kInk, TextAlignment::Right, 3);

    constexpr int kColumns = 3;
    constexpr Vec2 kCardSize{380.0f, 262.0f};
    for (std::size_t i = 0; i < screen.boards.size() && i < 6; ++i) {
        const ServiceScreen::Board& board = screen.boards[i];
        // The columns centre on -392, 0 and 392, which leaves 12 units between cards 380 wide.
        // Board 4 falls in column 1 of the lower row, at (0, -137).
        const float x = (float(int(i) % kColumns) - 1.0f) * 392.0f;
        const float y = int(i) / kColumns == 0 ? 135.0f : -137.0f;
        rectangle({x, y}, kCardSize, kCard, 2);
        const float left = x - kCardSize.x * 0.5f + 16.0f;
        const float right = x + kCardSize.x * 0.5f - 16.0f;
        const float top = y + kCardSize.y * 0.5f;
        text(board.title, {left, top - 20.0f}, 21.0f, kInk, TextAlignment::Left, 3);
        text(labels.best + "  " + scoreText(board.best), {left, top - 50.0f}, 19.0f, kAccent,
             TextAlignment::Left, 3);
        text(labels.today + "  " + scoreText(board.todayBest), {right, top - 50.0f}, 19.0f, kAccent,
             TextAlignment::Right, 3);
        if (board.top.empty()) {
            text(labels.noScores, {x, y - 30.0f}, 18.0f, kSoft, TextAlignment::Centre, 3);
            continue;
        }
        // Each column is a single label with its rows joined by newlines. An empty name or date
        // still adds its newline, and the labels share one height and line spacing, so a row stays
        // level across the card.
        std::string ranks;
        std::string scores;
        std::string dates;
        std::string players;
        for (std::size_t r = 0; r < board.top.size(); ++r) {
            const char* newline = r == 0 ? "" : "\n";
            ranks += newline + std::to_string(r + 1) + ".";
            scores += newline + std::to_string(board.top[r].score);
            dates += newline + board.top[r].date;
            players += newline + board.top[r].player;
        }
        const Vec2 firstLine(0.0f, top - 78.0f);
        text(ranks, {left, firstLine.y}, 15.5f, kSoft, TextAlignment::Left, 3, true);
        text(scores, {left + 120.0f, firstLine.y}, 15.5f, kInk, TextAlignment::Right, 3, true);
        // A board many share names whose each score is; one's own dates them.
        if (saysSomething(players)) {
            text(players, {left + 140.0f, firstLine.y}, 15.5f, kInk, TextAlignment::Left, 3, true);
        }
        if (saysSomething(dates)) {
            text(dates, {right, firstLine.y}, 15.5f, kSoft, TextAlignment::Right, 3, true);
        }
    }
    button(labels.dismiss, {0.0f, -305.0f}, {200.0f, 50.0f}, false);
}

void ServiceScreenView::buildAchievements(const ServiceScreen& screen) {
    const ServiceScreen::Labels& labels = screen.labels;
    rectangle({0.0f, 0.0f}, screenSize(), kBackdrop, 0);
    panel({1200.0f, 680.0f});
    rectangle({0.0f, 310.0f}, {1200.0f, 60.0f}, kHeading, 2);
    text(labels.heading, {0.0f, 310.0f}, 34.0f, kInk, TextAlignment::Centre, 3);
    text(screen.playerName, {580.0f, 310.0f}, 22.0f, kInk, TextAlignment::Right, 3);

    // Two columns of cards, filled down the left column first.
    const std::size_t count = screen.achievements.size();
    // Rounds up, so an odd count puts the extra card on the left: 5 achievements make columns of 3
    // and 2, and i = 3 starts the right one.
    const std::size_t perColumn = (count + 1) / 2;
    // Rows shrink to keep a column within 540 units: 5 cards keep the full 104 each, 6 get 90. The
    // max avoids a division by zero when there are no achievements.
    const float rowHeight = std::min(104.0f, 540.0f / float(std::max<std::size_t>(perColumn, 1)));
    constexpr float kCardWidth = 574.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const ServiceScreen::Achievement& shown = screen.achievements[i];
        const float x = i < perColumn ? -293.0f : 293.0f;
        // With rows of 104 the first centre is 262 - 52 = 210 and the next 106. A perColumn of 0
        // never reaches the modulo, as the loop then has no turns.
        const float y = 262.0f - rowHeight * 0.5f - rowHeight * float(i % perColumn);
        const bool done = !shown.unlockedDate.empty();
        rectangle({x, y}, {kCardWidth, rowHeight - 10.0f}, done ? kCardDone : kCard, 2);
        const float left = x - kCardWidth * 0.5f + 16.0f;
        const float right = x + kCardWidth * 0.5f - 16.0f;
        const float top = y + (rowHeight - 10.0f) * 0.5f;
        text(shown.title, {left, top - 18.0f}, 21.0f, done ? kAccent : kInk, TextAlignment::Left,
             3);
        text(shown.status, {right, top - 18.0f}, 16.0f, kSoft, TextAlignment::Right, 3);
        // About 0.6 of a line's height per character of the bold face.
        const auto perLine = std::size_t((kCardWidth - 32.0f) / (15.0f * 0.54f));
        text(wrapped(shown.description, perLine), {left, top - 36.0f}, 15.0f, kSoft,
             TextAlignment::Left, 3, true);
        const float barWidth = kCardWidth - 32.0f;
        const float barY = y - (rowHeight - 10.0f) * 0.5f + 12.0f;
        rectangle({x, barY}, {barWidth, 7.0f}, kTrack, 3);
        // Clamping keeps the fill inside its track. At 25 percent it is 135.5 wide and centred
        // 67.75 right of the card's left text edge, so the bar grows from the left.
        const float filled = barWidth * float(std::clamp(shown.progress, 0.0, 100.0) / 100.0);
        if (filled > 0.0f) {
            rectangle({left - 0.0f + filled * 0.5f, barY}, {filled, 7.0f}, kFill, 4);
        }
    }
    button(labels.dismiss, {0.0f, -305.0f}, {200.0f, 50.0f}, false);
}

SceneObject& ServiceScreenView::rectangle(Vec2 centre, Vec2 size, Color colour, int layer) {
    SceneObject& object = world().createObject("service_panel", &sceneObject());
    const float u = unit();
    object.transform().setLocalPosition(Vec3(centre.x * u, centre.y * u, 0.0f));
    auto& sprite = object.addComponent<SpriteRenderer>();
    sprite.size = size * u;
    sprite.colour = colour;
    sprite.sortingOrder = kSortingOrder + layer;
    return object;
}

// The alignment picks which end of the line sits at the given point, and hangs picks whether that
// point is the text's top or its middle. Hanging text also gets looser spacing, as it may run over
// several lines.
void ServiceScreenView::text(const std::string& content, Vec2 at, float height, Color colour,
                             TextAlignment alignment, int layer, bool hangs) {
    SceneObject& object = world().createObject("service_text", &sceneObject());
    const float u = unit();
    object.transform().setLocalPosition(Vec3(at.x * u, at.y * u, 0.0f));
    auto& label = object.addComponent<TextLabel>(content);
    label.colour = colour;
    label.characterSize = height * u;
    label.sortingOrder = kSortingOrder + layer;
    label.alignment = alignment;
    label.lineSpacing = hangs ? 1.15f : 1.0f;
    switch (alignment) {
    case TextAlignment::Left:
        label.anchor = hangs ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft;
        break;
    case TextAlignment::Right:
        label.anchor = hangs ? TextAnchor::UpperRight : TextAnchor::MiddleRight;
        break;
    case TextAlignment::Centre:
        label.anchor = hangs ? TextAnchor::UpperCentre : TextAnchor::MiddleCentre;
        break;
    }
}

// Both boxes take layer 1, so the rim has to be made before the card that covers it. A card of 600
// by 280 gets a rim of 616 by 296, 8 units on each side.
void ServiceScreenView::panel(Vec2 size) {
    rectangle({0.0f, 0.0f}, size + Vec2(2.0f * kRimWidth), kRim, 1);
    rectangle({0.0f, 0.0f}, size, kPanel, 1);
}

// Stores the same centre and size it draws, without the ring, so the ring's 6 extra units do not
// take clicks.
void ServiceScreenView::button(const std::string& label, Vec2 centre, Vec2 size, bool accept) {
    // A layer below the button: a ring shown again draws after what was always there.
    SceneObject& ring = rectangle(centre, size + Vec2(2.0f * kHoverWidth), kHover, 2);
    ring.setActive(false);
    rectangle(centre, size, accept ? kAccept : kDismiss, 3);
    text(label, centre, 24.0f, kOnButton, TextAlignment::Centre, 4);
    m_buttons.push_back({centre, size, accept, &ring});
}

// Viewport coordinates run from 0 to 1, so 0.5 is taken off to measure from the centre. On a 1280
// by 720 layout, (0.6, 0.4) becomes (128, -72), which lies in the sign-in screen's dismiss button.
// Without a camera nothing is hit, though the keys still answer.
const ServiceScreenView::Button* ServiceScreenView::buttonUnderMouse() const {
    const Camera* camera = Camera::main(world());
    if (!camera) {
        return nullptr;
    }
    const Vec3 viewport = camera->screenToViewportPoint(world().input().mousePosition());
    const Vec2 size = screenSize();
    const Vec2 at((viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y);
    for (const Button& b : m_buttons) {
        if (std::abs(at.x - b.centre.x) <= b.size.x * 0.5f &&
            std::abs(at.y - b.centre.y) <= b.size.y * 0.5f) {
            return &b;
        }
    }
    return nullptr;
}

void ServiceScreenView::showHover() {
    const Button* hovered = buttonUnderMouse();
    for (const Button& b : m_buttons) {
        // Compares addresses, so the hovered pointer must point into m_buttons itself; a null one
        // turns every ring off.
        b.ring->setActive(&b == hovered);
    }
}

// The view is 2 * depth * tan(fov / 2) high at a given depth. At 60 degrees and depth 1 that is
// about 1.155, so one layout unit is about 0.0016.
float ServiceScreenView::unit() const {
    const Camera* camera = Camera::main(world());
    const float fieldOfView = camera ? camera->fieldOfView : 60.0f;
    return 2.0f * kDepth * std::tan(glm::radians(fieldOfView) * 0.5f) / kLayoutHeight;
}

// The height is fixed at 720 and the width follows the aspect: 1280 at 16:9, which also stands in
// when there is no camera.
Vec2 ServiceScreenView::screenSize() const {
    const Camera* camera = Camera::main(world());
    const float aspect = camera ? camera->aspect() : 16.0f / 9.0f;
    return {kLayoutHeight * aspect, kLayoutHeight};
}

} // namespace sky
