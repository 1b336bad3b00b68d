#pragma once

// The package's classes declared ahead, for headers that name them only by pointer or reference.
namespace platform::display {
class Bitmap;
class BitmapData;
class ClipPackage;
class DisplayObject;
class DisplayObjectContainer;
class Graphics;
class InteractiveObject;
class MovieClip;
class RenderContext;
class Resampler;
class Shape;
class Sprite;
class Stage;
class StageChanges;
class StageOverlay;
class SvgArt;
} // namespace platform::display
