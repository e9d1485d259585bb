#include "platform/linux/QtPasteboard.h"
#include "support/qt/QtWait.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs xclip while this process keeps serving its clipboard requests; returns its standard output.
std::optional<QByteArray> runXclip(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), arguments);
  if (!xclip.waitForStarted(5000)) return std::nullopt;
  if (!input.isNull()) {
    xclip.write(input);
    xclip.closeWriteChannel();
  }
  if (!processEventsUntil([&] { return xclip.state() == QProcess::NotRunning; })) {
    xclip.kill();
    xclip.waitForFinished();
    return std::nullopt;
  }
  if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0) return std::nullopt;
  return xclip.readAllStandardOutput();
}

TEST(QtPasteboard, OtherProgramsReadWhatWeSetOnTheClipboard) {
  platform::QtPasteboard pasteboard;
  const std::string text = "Grüße \"aus\" dem Telefon\nline two 😀";
  pasteboard.clearContents();
  pasteboard.setString(text);
  EXPECT_EQ(pasteboard.string(), text);
  const auto read = runXclip({"-o", "-selection", "clipboard"});
  ASSERT_TRUE(read);
  EXPECT_EQ(read->toStdString(), text);
}

TEST(QtPasteboard, ReadsWhatAnotherProgramPutThereAndClears) {
  platform::QtPasteboard pasteboard;
  QProcess xclip;
  // -loops 1: xclip serves one paste and exits.
  xclip.start(QStringLiteral("xclip"), {"-i", "-selection", "clipboard", "-loops", "1", "-quiet"});
  ASSERT_TRUE(xclip.waitForStarted(5000));
  xclip.write("from xclip");
  xclip.closeWriteChannel();
  ASSERT_TRUE(processEventsUntil([&] { return pasteboard.string() == std::optional<std::string>("from xclip"); }));
  xclip.waitForFinished(5000);

  pasteboard.setString("ours");
  pasteboard.clearContents();
  EXPECT_EQ(pasteboard.string(), std::nullopt);
}

}  // namespace
