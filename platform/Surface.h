#pragma once
// The drawing surface forms and picture boxes share.
#include <memory>
#include <span>
#include <vector>

#include "Bitmap.h"
#include "Container.h"

namespace platform {

// Draw modes: how the pen meets the pixels under it.
inline constexpr int kInvert = 6, kXorPen = 7, kCopyPen = 13;
// Draw styles: the line's pattern.
inline constexpr int kSolid = 0, kDotted = 2;

// What forms and picture boxes share: a background, a persistent image of the client size that
// repaints the window, a picture, and a pen that draws boxes straight into the image's pixels.
class Surface : public Container {
public:

    Colour BackColor() const { return back_; }
    void SetBackColor(Colour c);
    Colour ForeColor() const { return fore_; }
    void SetForeColor(Colour c) { fore_ = c; }
    int DrawMode() const { return drawMode_; }
    void SetDrawMode(int m) { drawMode_ = m; }
    int DrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int s) { drawStyle_ = s; }
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void SetCurrentX(float x) { currentX_ = x; }
    void SetCurrentY(float y) { currentY_ = y; }

    bool AutoRedraw() const { return autoRedraw_; }
    // Switching it off repaints the window from the image, so what was drawn into the image
    // through hDC() meanwhile shows.
    void SetAutoRedraw(bool on);
    // Setting the picture resets the persistent image to the background with the picture on it.
    // `drawnOver`: the block from (0, 0) that the caller draws over whole at once next, which is
    // left as it is (clearing it first is work nobody sees).
    const Picture& GetPicture() const { return picture_; }
    void SetPicture(const Picture& p, SIZE drawnOver = {0, 0});
    // The persistent image itself, as a picture.
    Picture Image() const { return Picture(held()); }
    // While AutoRedraw is on, the DC of the persistent image; otherwise the window's own DC (our
    // window class has CS_OWNDC). Borrowed either way: the caller neither releases nor deletes it.
    // Use it only within the routine that asked for it: the image is made anew when the size changes.
    HDC hDC() const;

    // Draws the outline of a box between two corners, given in either order, in the current pen.
    // The corners themselves are part of the outline. Only the pixels drawn are repainted, and the
    // current point is left at the second corner.
    void Box(float x1, float y1, float x2, float y2);
    void Refresh();

    // The surface keeps a list of the boxes drawn with an exclusive-or pen that are still on the
    // image. Drawing the same box a second time erases it and takes it off the list. Setting a
    // new picture empties the list, because the image is then made again from the picture. So it
    // is always known which outlines the image shows.
    // XorBoxesShown() is how many of those boxes are on the image now. EraseXorBoxes() draws each
    // of them once more with the pen it was drawn with, newest first, which erases them all.
    size_t XorBoxesShown() const { return xorBoxes_.size(); }
    void EraseXorBoxes();

    // Borrowed: valid until the image next changes size.
    const Bitmap& imageBitmap() const { return *held(); }
    // Whether the image's pixels exist yet. An image that holds nothing but one colour, as a new one
    // does, is only a size and that colour until something reads or draws its pixels: a screen-sized
    // one costs its memory, and the time to fill it, only once it is used.
    bool ImageHeld() const { return !plain_; }
    // Makes the image's pixels, at the size of the client area, where it has none yet or a lack of
    // memory left it at another size: what a copy into hDC() needs. False when the system cannot
    // give them; the image, and what the window shows, then stay as they were, and its pixels are
    // refused (Image() is a bitmap without any that says what was asked for).
    bool HoldImage();

protected:
    Surface(ScaleMode scale, Colour back, Colour fore, bool autoRedraw)
        : Container(scale), back_(back), fore_(fore), autoRedraw_(autoRedraw) {}
    // Keeps the image as large as the client area, keeping what it held. Without the memory for the
    // new size it stays as it is, and its pixels are refused until they can be made.
    void fitImage(int width, int height);
    // WM_PAINT: copies the update region, rectangle by rectangle, from the image.
    void paint();

private:
    // A box in the image's pixels, with left <= right and top <= bottom, and the pen it was drawn
    // with: the pixel value, whether it was combined by exclusive-or, and whether the line was dotted.
    struct PixelBox {
        long left, top, right, bottom;
        uint32_t pen;
        bool xorPen, dotted;
        bool operator==(const PixelBox&) const = default;
    };
    void plot(const PixelBox& box);
    // Adds the rectangles to the window's update region in one go.
    void invalidate(std::span<const RECT> rects);
    // The image's pixels at the client area's size, made now where they were not yet (filled with
    // the plain colour) or were left at another size; where the system cannot give them, the bitmap
    // it refused, which holds no pixels and says what was asked for.
    const std::shared_ptr<Bitmap>& held() const;
    // Makes the image's pixels at the client area's size with what it shows kept, background beyond;
    // false without the memory, the image then left as it was.
    bool refit() const;
    // Makes the image `width` x `height`, all of it `pixel`, without making its pixels yet.
    void makePlain(int width, int height, uint32_t pixel);

    Colour back_ = kWindowBackground, fore_ = kWindowText;
    int drawMode_ = kCopyPen, drawStyle_ = kSolid;
    float currentX_ = 0, currentY_ = 0;
    bool autoRedraw_ = false;
    Picture picture_;
    // While plain_, image_ holds no pixels and the image is plainWidth_ x plainHeight_ of plainPixel_.
    mutable std::shared_ptr<Bitmap> image_ = std::make_shared<Bitmap>(0, 0);
    mutable bool plain_ = false;
    int plainWidth_ = 0, plainHeight_ = 0;
    // The client area's size, as last fitted: the image's, unless the memory for it was refused.
    int wantWidth_ = 0, wantHeight_ = 0;
    mutable std::shared_ptr<Bitmap> refused_;
    uint32_t plainPixel_ = 0;
    std::vector<PixelBox> xorBoxes_;
};

}  // namespace platform
