#include "platform/linux/LinuxSystemActions.h"

#include "platform/linux/PactlVolume.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>

namespace platform {

namespace {

constexpr int pactlTimeoutMs = 10'000;

// Runs pactl with an argument vector (no shell) and answers on the main thread with its standard
// output, or with what went wrong. A pactl that hangs is killed.
void runPactl(const QStringList& arguments,
              std::function<void(std::optional<std::string> failure, QByteArray output)> answer) {
  auto* process = new QProcess();
  auto environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));  // its output is parsed
  process->setProcessEnvironment(environment);
  auto answered = std::make_shared<bool>(false);
  auto finish = [process, answered, answer = std::move(answer)](std::optional<std::string> failure,
                                                                QByteArray output) {
    if (*answered) return;
    *answered = true;
    process->deleteLater();
    answer(std::move(failure), std::move(output));
  };
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, finish](QProcess::ProcessError error) {
                     if (error == QProcess::FailedToStart)
                       finish("pactl could not be started: " + process->errorString().toStdString(), {});
                   });
  QObject::connect(
      process, &QProcess::finished, process, [process, finish](int exitCode, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit) {
          finish("pactl stopped unexpectedly", {});
        } else if (exitCode != 0) {
          const QString message = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
          finish("pactl failed (exit code " + std::to_string(exitCode) + ")" +
                     (message.isEmpty() ? std::string() : ": " + message.toStdString()),
                 {});
        } else {
          finish(std::nullopt, process->readAllStandardOutput());
        }
      });
  QTimer::singleShot(pactlTimeoutMs, process, [process] { process->kill(); });
  process->start(QStringLiteral("pactl"), arguments);
}

const QString defaultSink = QStringLiteral("@DEFAULT_SINK@");

}  // namespace

void LinuxSystemActions::volumeUp(Completion done) { stepVolume(5, std::move(done)); }
void LinuxSystemActions::volumeDown(Completion done) { stepVolume(-5, std::move(done)); }

void LinuxSystemActions::stepVolume(int points, Completion done) {
  runPactl({QStringLiteral("get-sink-volume"), defaultSink},
           [points, done = std::move(done)](std::optional<std::string> failure, QByteArray output) {
             if (failure) {
               done(failure);
               return;
             }
             const auto current = parsePactlVolume(output.toStdString());
             if (!current) {
               done("pactl reported no volume for the default output");
               return;
             }
             const auto target = steppedVolume(*current, points);
             if (!target) {
               done(std::nullopt);
               return;
             }
             runPactl({QStringLiteral("set-sink-volume"), defaultSink, QString::number(*target) + '%'},
                      [done](std::optional<std::string> failure, QByteArray) { done(failure); });
           });
}

}  // namespace platform
