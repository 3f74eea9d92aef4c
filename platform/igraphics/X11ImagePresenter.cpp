/*
 * Turns dirty areas of a cairo surface into X put requests. Put compares the surface with the one
 * the images were built for and calls Rebuild when it differs; Rebuild drops the old images and
 * makes a shared one or, failing that, a plain header over cairo's pixels. On the shared path
 * mShmBusy guards the segment: a put sets it, and either the completion event in HandleEvent or an
 * XSync in the next Put clears it. Feeding events to HandleEvent promptly spares Put that round
 * trip.
 */
#include "platform/igraphics/X11ImagePresenter.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/igraphics/X11ErrorTrap.h"

namespace iplug::igraphics {

// XShmCreateImage keeps the address of this info in the image, so it lives on the heap, unmoved,
// until the image is destroyed.
struct X11ImagePresenter::SharedSegment {
  XShmSegmentInfo info{};
};

namespace {

// Cairo stores a pixel as a 32-bit word in the machine's own order; the images are labelled with
// that order so that XPutImage can swap bytes for a server that differs.
constexpr int kClientByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;

}  // namespace

X11ImagePresenter::X11ImagePresenter(Display* display, Window window, Visual* visual, bool allowSharedMemory)
    : mDisplay(display),
      mWindow(window),
      mVisual(visual),
      mGC(XCreateGC(display, window, 0, nullptr)),
      mShmOffered(allowSharedMemory && XShmQueryExtension(display)) {
  if (mShmOffered) mShmCompletion = XShmGetEventBase(display) + ShmCompletion;
}

X11ImagePresenter::~X11ImagePresenter() {
  DestroyImages();
  XFreeGC(mDisplay, mGC);
}

bool X11ImagePresenter::MatchesImageFormat(Display* display, Visual* visual) {
  if (!visual || visual->c_class != TrueColor || visual->red_mask != 0xff0000 ||
      visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
    return false;
  int n = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &n);
  bool match = false;
  for (int i = 0; i < n; ++i) {
    // Depth 24 may be stored in 24 or 32 bits; only 32 fits cairo's four-byte pixels and the 4 * x
    // offsets in Put.
    if (formats[i].depth == 24) match = formats[i].bits_per_pixel == 32;
  }
  if (formats) XFree(formats);
  return match;
}

void X11ImagePresenter::DestroyImages() {
  if (mShmImage) {
    XShmDetach(mDisplay, &mShm->info);
    // The server must have let go of the segment before it goes.
    XSync(mDisplay, False);
    shmdt(mShm->info.shmaddr);
    XDestroyImage(mShmImage);
    delete mShm;
    mShmImage = nullptr;
    mShm = nullptr;
    mShmBusy = false;
  }
  if (mPlainImage) {
    mPlainImage->data = nullptr;  // cairo's memory
    XDestroyImage(mPlainImage);
    mPlainImage = nullptr;
  }
  mSource = nullptr;
  mSourceData = nullptr;
}

bool X11ImagePresenter::CreateSharedImage(int width, int height) {
  auto* shm = new SharedSegment;
  XImage* image = XShmCreateImage(mDisplay, mVisual, 24, ZPixmap, nullptr, &shm->info, width, height);
  if (!image) {
    delete shm;
    return false;
  }
  // The row padding decides the size, hence the image first and the segment second: 100 x 50
  // pixels at 400 bytes a row take 20000 bytes.
  const size_t bytes = static_cast<size_t>(image->bytes_per_line) * height;
  shm->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (shm->info.shmid < 0) {
    XDestroyImage(image);
    delete shm;
    return false;
  }
  shm->info.shmaddr = image->data = static_cast<char*>(shmat(shm->info.shmid, nullptr, 0));
  shm->info.readOnly = True;
  bool attached = false;
  if (shm->info.shmaddr != reinterpret_cast<char*>(-1)) {
    // A server on another machine offers the extension but cannot reach the segment: that shows as an
    // error of the attach.
    X11ErrorTrap trap(mDisplay);
    XShmAttach(mDisplay, &shm->info);
    attached = trap.Sync();
  }
  // Marked for removal at once: the segment goes when both sides have detached, even after a crash.
  shmctl(shm->info.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (shm->info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(shm->info.shmaddr);
    image->data = nullptr;
    XDestroyImage(image);
    delete shm;
    return false;
  }
  image->byte_order = kClientByteOrder;
  mShmImage = image;
  mShm = shm;
  return true;
}

void X11ImagePresenter::Rebuild(cairo_surface_t* image) {
  DestroyImages();
  mSource = image;
  mSourceData = cairo_image_surface_get_data(image);
  mWidth = cairo_image_surface_get_width(image);
  mHeight = cairo_image_surface_get_height(image);
  mStride = cairo_image_surface_get_stride(image);
  if (mShmOffered && CreateSharedImage(mWidth, mHeight)) return;
  // Once the shared segment failed it is not tried again.
  mShmOffered = false;
  mPlainImage = XCreateImage(mDisplay, mVisual, 24, ZPixmap, 0, reinterpret_cast<char*>(mSourceData), mWidth,
                             mHeight, 32, mStride);
  if (mPlainImage) {
    mPlainImage->byte_order = kClientByteOrder;
    mPlainImage->bitmap_bit_order = kClientByteOrder;
  }
}

void X11ImagePresenter::Put(cairo_surface_t* image, const std::vector<IRECT>& areas) {
  if (!image || areas.empty()) return;
  cairo_surface_flush(image);
  // A new surface can get the address of a freed one, so the pointer alone does not prove that the
  // images still fit.
  if (image != mSource || cairo_image_surface_get_data(image) != mSourceData ||
      cairo_image_surface_get_width(image) != mWidth || cairo_image_surface_get_height(image) != mHeight)
    Rebuild(image);
  if (!mShmImage && !mPlainImage) return;

  if (mShmImage && mShmBusy) {
    // The server may still be reading the last frame out of the segment.
    XSync(mDisplay, False);
    mShmBusy = false;
  }
  const IRECT bounds(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  struct Area {
    int x, y, w, h;
  };
  // Collected before any put, so that the last one is known even when the areas at the end clip to
  // nothing.
  std::vector<Area> puts;
  puts.reserve(areas.size());
  for (const IRECT& area : areas) {
    const IRECT a = area.Intersect(bounds);
    if (a.Empty()) continue;
    // Rounds outwards so that partly covered pixels are included: 2.3 to 5.6 gives x = 2 and a
    // width of 4.
    const int x = static_cast<int>(std::floor(a.L));
    const int y = static_cast<int>(std::floor(a.T));
    puts.push_back({x, y, static_cast<int>(std::ceil(a.R)) - x, static_cast<int>(std::ceil(a.B)) - y});
  }
  for (size_t i = 0; i < puts.size(); ++i) {
    const auto [x, y, w, h] = puts[i];
    if (mShmImage) {
      const int destStride = mShmImage->bytes_per_line;
      for (int row = y; row < y + h; ++row) {
        std::memcpy(mShmImage->data + static_cast<size_t>(row) * destStride + 4 * x,
                    mSourceData + static_cast<size_t>(row) * mStride + 4 * x, 4 * static_cast<size_t>(w));
      }
      // Only the last put of a frame asks to be told when the server is done with the segment.
      const bool last = i + 1 == puts.size();
      // Read before the call, so the put's serial is at least this one.
      if (last) mShmPendingSerial = NextRequest(mDisplay);
      XShmPutImage(mDisplay, mWindow, mGC, mShmImage, x, y, x, y, w, h, last ? True : False);
      mShmBusy = true;
    } else {
      XPutImage(mDisplay, mWindow, mGC, mPlainImage, x, y, x, y, w, h);
    }
  }
  XFlush(mDisplay);
}

bool X11ImagePresenter::HandleEvent(const XEvent& event) {
  if (mShmCompletion < 0 || event.type != mShmCompletion) return false;
  const auto& done = reinterpret_cast<const XShmCompletionEvent&>(event);
  // The editor and its menu have a presenter each on one connection; a notice for the other window
  // is left for its own.
  if (done.drawable != mWindow) return false;
  // After an XSync in Put, the notice of the older frame is still queued. With 130 pending, a
  // notice with serial 120 must not free the segment.
  if (done.serial >= mShmPendingSerial) mShmBusy = false;
  return true;
}

}  // namespace iplug::igraphics
