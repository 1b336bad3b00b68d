#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "support/ZipBuilder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace testsupport::game {

// The game's files for one run of the real program (its --content folder): a copy of the built sample game
// with a configuration of the test's own and the hall of tests/data/game/tracker, whose ground, keeper and
// lamp are plain models of one colour each, so that what the test clicks does not move with the sample's art.
// In the hall a ground point (x, y) shows at (x, y) of the 800 x 600 stage: the keeper stands at (600, 300),
// the lamp at (300, 380), both 40 wide and 80 high above their foot; the avatar starts at (150, 450).
class GameFolder {
public:
    using Config = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::uint32_t groundColour = 0xFF6A8F5A;
    static constexpr std::uint32_t keeperColour = 0xFF2F6FD0;
    static constexpr std::uint32_t lampColour = 0xFFF0C040;

    GameFolder(std::filesystem::path folder, const Config& config) : m_folder(std::move(folder)) {
        std::filesystem::create_directories(m_folder);
        std::filesystem::copy(
            QUORVENT_CONTENT, m_folder,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string text;
        for (const auto& [key, value] : config) {
            text += key + "=" + value + "\n";
        }
        write("config/config.cfg", text);
        write("res/Hall.level", read(QUORVENT_TEST_DATA "/game/tracker/Hall.level"));
        write("models/hall-ground.zip", plainModel(800, 600, groundColour, 0, 0));
        write("models/keeper.zip", plainModel(40, 80, keeperColour, -20, -80));
        write("models/lamp.zip", plainModel(40, 80, lampColour, -20, -80));
    }

    [[nodiscard]] const std::filesystem::path& folder() const { return m_folder; }

    // A file of the game, by its path relative to the folder.
    void write(const std::string& relative, const std::string& bytes) const {
        const auto path = m_folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static std::string read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    // A simple model of one frame, "Stand" facing one way: a rectangle of one colour drawn with its offset.
    static std::string plainModel(int width, int height, std::uint32_t argb, int offsetX, int offsetY) {
        const auto bitmap = platform::display::BitmapData::create(width, height, true, argb);
        const auto png = platform::display::PngCodec::encode(*bitmap);
        const std::string descriptor =
            "<model><header fps=\"12\"/><animations><animation name=\"Stand\" angles=\"1\" length=\"1\"/>"
            "</animations><resourceType display=\"bitmap-single\"/><resources><element name=\"all\">"
            "<animation name=\"Stand\"><resource a=\"0\" f=\"1\" png_x=\"" +
            std::to_string(offsetX) + "\" png_y=\"" + std::to_string(offsetY) +
            "\"/></animation></element></resources></model>";
        const auto bytes = ZipBuilder()
                               .file("color/all/Stand/0/0001.png", std::string(png.begin(), png.end()))
                               .file("descriptor.xml", descriptor)
                               .bytes();
        return {bytes.begin(), bytes.end()};
    }

    std::filesystem::path m_folder;
};

} // namespace testsupport::game
