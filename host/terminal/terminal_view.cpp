#include "host/terminal/terminal_view.h"

#include "host/terminal/terminal_renderer.h"

namespace fade {

bool TerminalView::Fits(const TerminalFrame& frame) const {
  // A terminal that cannot tell its size is taken to be large enough.
  if (size_.columns <= 0 || size_.rows <= 0) return true;
  return frame.width() <= size_.columns && frame.rows <= size_.rows;
}

std::string TerminalView::Show(const TerminalFrame& frame) {
  latest_ = frame;
  if (Fits(frame)) {
    std::string out = RenderFrame(frame, shown_ ? &*shown_ : nullptr, depth_, glyphs_);
    shown_ = frame;
    request_shown_ = false;
    return out;
  }
  shown_.reset();
  // The request depends only on the sizes, which change only through Redraw, and on the
  // mode's grid: draw it again only when the grid needs another size.
  const bool same_need =
      request_shown_ && request_columns_ == frame.width() && request_rows_ == frame.rows;
  if (same_need) return {};
  request_shown_ = true;
  request_columns_ = frame.width();
  request_rows_ = frame.rows;
  return RenderTooSmall(frame.width(), frame.rows, size_.columns, size_.rows);
}

std::string TerminalView::Redraw(TerminalSize size) {
  size_ = size;
  shown_.reset();
  request_shown_ = false;
  if (!latest_) return {};
  const TerminalFrame frame = *latest_;
  return Show(frame);
}

}  // namespace fade
