#pragma once

namespace brennix {

// A drag of a window by its inside, followed by how far the pointer moves rather than by
// where it is on the window: some compositors count the pointer against the place the
// window had when the button went down, others against where it is now, so the position on
// the window means different things while it moves. Gives the point of the window that lies
// under the pointer now, so the point grabbed stays under the pointer.
class TPointerDrag {
public:
    // The button went down at (x, y) of a window whose left top corner was (left, top).
    void Start(int left, int top, int x, int y);
    // The pointer moved by (dx, dy) since the last call.
    void Moved(double dx, double dy);
    // Where the pointer is, in the coordinates of the window at (left, top).
    int XOn(int left) const;
    int YOn(int top) const;

private:
    int startLeft_ = 0;
    int startTop_ = 0;
    int startX_ = 0;
    int startY_ = 0;
    double movedX_ = 0;
    double movedY_ = 0;
};

} // namespace brennix
