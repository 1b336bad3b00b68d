#pragma once

#include "platform/MainLoop.h"
#include "platform/display/Fwd.h"
#include "platform/events/Fwd.h"
#include "platform/text/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/iso/Fwd.h"
#include "quorvent/standard/layer/components/Fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Shows texts one after the other in a box whose corners are two scene entities, on the layer "textLayer": the
// box is where the corners stand in the design's 800 x 600 frame, centred in the frame as the answers are, so that
// the text shows in the frame at its shape and size, whatever the camera's zoom and place. From 150 ms after a text
// shows, one tap anywhere shows the next; after the last text, or at the first problem, the texts close and
// then the end callback runs, once. Used once: set the positions and the text's looks, then init and open.
class TextsPopUp : public std::enable_shared_from_this<TextsPopUp> {
public:
    using Ended = std::function<void()>;

    static constexpr double tapDelayMs = 150;
    static constexpr double heightMargin = 10;
    static constexpr double changeThreshold = 0.001;
    static constexpr const char* layerName = "textLayer";

    TextsPopUp(std::vector<std::string> texts, Ended textsEnded, bool debugActivated);
    virtual ~TextsPopUp();
    TextsPopUp(const TextsPopUp&) = delete;
    TextsPopUp& operator=(const TextsPopUp&) = delete;

    virtual void setTextParam(double fontSize, std::uint32_t fontColor, bool showShadow);
    virtual void setPositions(std::string topLeftName, std::string bottomRightName);
    // Places the text's clip at the box's top left corner and the text centred in the box's height, every frame
    // (the frame may change its shape); the bitmap copy of the text is drawn again when forced or when the text's
    // geometry changed.
    virtual void refreshPosition(bool forced);
    virtual void reactiveClick();
    virtual void open();
    virtual void onMouseClick(platform::events::MouseEvent& event);
    virtual void onFrame(platform::events::Event& event);
    virtual void nextText();
    virtual void init();
    virtual void closeTexts();
    virtual void close();
    virtual void applyTextFormat();

    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& tapArea() const { return m_skin; }
    [[nodiscard]] const std::shared_ptr<platform::display::MovieClip>& textClip() const { return m_textClip; }
    [[nodiscard]] const std::shared_ptr<platform::text::TextField>& textField() const { return m_textField; }
    [[nodiscard]] std::int32_t displayTextIndex() const { return m_displayTextIndex; }
    [[nodiscard]] bool following() const { return m_refreshingTextPos; }

private:
    void follow(bool on);
    // Where the design's 800 units start in the layer, which is 800 to 1067 of them wide.
    [[nodiscard]] double designLeft() const;
    // Whether the corner has a position, after a warning naming it when not.
    bool placed(const quorvent::core::entity::Entity& corner, const char* which, const std::string& name) const;

    std::vector<std::string> m_texts;
    std::int32_t m_displayTextIndex = 0;
    Ended m_textsEnded;
    bool m_debugActivated;
    double m_fontSize = 12;
    std::uint32_t m_fontColor = 0xFFFFFF;
    bool m_showShadow = true;
    std::string m_topLeftEntityName;
    std::string m_bottomRightEntityName;
    std::shared_ptr<quorvent::core::entity::Entity> m_topLeftEntity;
    std::shared_ptr<quorvent::core::entity::Entity> m_bottomRightEntity;
    std::shared_ptr<platform::display::Sprite> m_skin;
    std::shared_ptr<platform::display::MovieClip> m_textClip;
    std::shared_ptr<platform::text::TextField> m_textField;
    std::shared_ptr<quorvent::standard::layer::components::DisplayLayer> m_layer;
    std::shared_ptr<quorvent::iso::IsoEsm> m_engine;
    bool m_refreshingTextPos = false;
    std::optional<platform::MainLoop::TimerId> m_tapDelay;
};

} // namespace ui
