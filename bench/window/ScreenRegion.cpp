#include "ScreenRegion.h"

#include "support/ChildProcess.h"

#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

struct ScreenRegion::Segment {
  XShmSegmentInfo info{};
};

ScreenRegion::ScreenRegion(BenchScreen& screen, WindowRect bounds, std::vector<WindowRect> excluded)
    : screen_(screen), bounds_(bounds), excluded_(std::move(excluded)), segment_(std::make_unique<Segment>()) {
  Display* display = screen_.display();
  if (!XShmQueryExtension(display)) child::fail("the display has no MIT-SHM");
  const int number = DefaultScreen(display);
  XShmSegmentInfo& info = segment_->info;
  image_ = XShmCreateImage(display, DefaultVisual(display, number), static_cast<unsigned>(DefaultDepth(display, number)),
                           ZPixmap, nullptr, &info, static_cast<unsigned>(bounds_.width),
                           static_cast<unsigned>(bounds_.height));
  if (image_ == nullptr || image_->bits_per_pixel != 32) child::fail("no 32-bit shared-memory image");
  info.shmid = ::shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height),
                        IPC_CREAT | 0600);
  if (info.shmid < 0) child::fail("shmget failed");
  info.shmaddr = image_->data = static_cast<char*>(::shmat(info.shmid, nullptr, 0));
  info.readOnly = False;
  if (!XShmAttach(display, &info)) child::fail("XShmAttach failed");
  XSync(display, False);
  // Marked for removal now, so that the segment goes away with the last detach whatever happens.
  ::shmctl(info.shmid, IPC_RMID, nullptr);
  pixels_.resize(static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(image_->height));
}

ScreenRegion::~ScreenRegion() {
  XShmDetach(screen_.display(), &segment_->info);
  XSync(screen_.display(), False);
  ::shmdt(image_->data);
  image_->data = nullptr;
  XDestroyImage(image_);
}

const std::string& ScreenRegion::grab() {
  if (!XShmGetImage(screen_.display(), screen_.root(), image_, screen_.originX() + bounds_.x,
                    screen_.originY() + bounds_.y, AllPlanes)) {
    child::fail("XShmGetImage failed");
  }
  std::memcpy(pixels_.data(), image_->data, pixels_.size());
  const auto stride = static_cast<std::size_t>(image_->bytes_per_line);
  for (const auto& part : excluded_) {
    const int left = std::max(part.x - bounds_.x, 0), right = std::min(part.x + part.width - bounds_.x, bounds_.width);
    const int top = std::max(part.y - bounds_.y, 0), bottom = std::min(part.y + part.height - bounds_.y, bounds_.height);
    for (int row = top; row < bottom && left < right; ++row) {
      std::memset(pixels_.data() + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(left) * 4, 0,
                  static_cast<std::size_t>(right - left) * 4);
    }
  }
  return pixels_;
}

void ScreenRegion::save(const std::filesystem::path& file, const std::string& pixels) const {
  const QImage image(reinterpret_cast<const uchar*>(pixels.data()), bounds_.width, bounds_.height,
                     image_->bytes_per_line, QImage::Format_RGB32);
  image.save(QString::fromStdString(file.string()));
}
