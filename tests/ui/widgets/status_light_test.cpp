/*
 * Renders status lights into images and checks single pixels. The cases are the default square
 * with its raised bevel, a two-half glyph bitmap with a see-through colour, and a light that a
 * port controller drives from bytes received on a pseudo-terminal. Colours are compared exactly,
 * so any change to the painting shows up here.
 */
#include "ui/widgets/status_light.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>
#include <QPalette>

#include "pty_pair.h"
#include "scoped_env.h"
#include "ui/widgets/qt_executor.h"
#include "ui_test_support.h"

namespace {

// Expected colours: red for lit, green for unlit, white for the highlighted bevel edges and grey
// for the shadowed ones.
const QColor kRed{255, 0, 0}, kGreen{0, 128, 0}, kWhite{255, 255, 255}, kGrey{128, 128, 128};

TEST(StatusLight, PaintsItsStateInsideARaisedEdge) {
  ui::TZlStatusLight light;
  EXPECT_EQ(light.size(), QSize(13, 13));
  for (bool lit : {false, true}) {
    SCOPED_TRACE(lit);
    light.SetLit(lit);
    const QImage image = light.grab().toImage();
    // The centre pixel (6, 6) of the 13 by 13 square shows the state; row and column 0 form the
    // white edge and row and column 12 the grey one, which gives the raised look.
    EXPECT_EQ(image.pixelColor(6, 6), lit ? kRed : kGreen);
    EXPECT_EQ(image.pixelColor(6, 0), kWhite) << "top";
    EXPECT_EQ(image.pixelColor(0, 6), kWhite) << "left";
    EXPECT_EQ(image.pixelColor(12, 6), kGrey) << "right";
    EXPECT_EQ(image.pixelColor(6, 12), kGrey) << "bottom";
  }
}

TEST(StatusLight, AGlyphShowsItsLeftHalfLitAndItsRightHalfUnlit) {
  // Blue lit half, yellow unlit half, magenta corners that let the parent show through.
  QImage glyph(20, 10, QImage::Format_RGB32);
  QPainter painter(&glyph);
  painter.fillRect(0, 0, 10, 10, Qt::blue);
  painter.fillRect(10, 0, 10, 10, Qt::yellow);
  painter.end();
  // The top-left pixel of each half is magenta; the test expects the parent's black there in both
  // states, so that colour is treated as transparent.
  for (int x : {0, 10}) glyph.setPixelColor(x, 0, Qt::magenta);

  QWidget parent;
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, Qt::black);
  parent.setPalette(palette);
  parent.setAutoFillBackground(true);
  parent.resize(40, 40);
  auto* light = new ui::TZlStatusLight(&parent);
  light->SetGlyph(QPixmap::fromImage(glyph));
  EXPECT_TRUE(light->HasGlyph());
  // The light takes the size of one half, so a 20 by 10 glyph gives 10 by 10.
  EXPECT_EQ(light->size(), QSize(10, 10));
  for (bool lit : {false, true}) {
    SCOPED_TRACE(lit);
    light->SetLit(lit);
    const QImage image = parent.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), lit ? QColor(Qt::blue) : QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  }
}

TEST(StatusLight, FollowsReceivedDataOnAnOpenPort) {
  testsupport::PtyPair pty;
  // Com number 7 resolves through this variable to the pseudo-terminal's slave device, so bytes
  // written to the master arrive as received data.
  testsupport::ScopedEnv ports("K762_PORTS", "7=" + pty.slavePath());
  ui::QtExecutor executor;
  portlib::TZlComPort port(executor);
  port.SetComNumber(7);
  std::string received;
  // Reads exactly the announced count and appends only when the read returns a positive result.
  port.SetOnTriggerAvail([&](portlib::TZlCustomComPort& p, uint32_t count) {
    std::string bytes(count, '\0');
    if (p.Dispatcher()->ReadBlock(reinterpret_cast<uint8_t*>(bytes.data()),
                                  static_cast<int32_t>(count)) > 0)
      received += bytes;
  });
  portlib::TZlSLController controller(&port);
  controller.Loaded();
  ui::TZlStatusLight rxd;
  controller.Lights().SetLight(portlib::TLightPlace::RXDLight, &rxd);
  controller.SetMonitoring(true);
  // The port opens last, so the first byte already finds the RXD light attached and monitoring on.
  port.SetOpen(true);
  ASSERT_TRUE(controller.Monitoring());

  ASSERT_EQ(::write(pty.masterFd(), "hello", 5), 5);
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return rxd.Lit(); }));
  ASSERT_TRUE(uitest::ProcessEventsUntil([&] { return received == "hello"; }));
  EXPECT_TRUE(uitest::ProcessEventsUntil([&] { return !rxd.Lit(); }))
      << "out a tick after the input was read";
  port.SetOpen(false);
}

}  // namespace
