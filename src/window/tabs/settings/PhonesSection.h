#pragma once

#include "platform/Defaults.h"
#include "window/widgets/FormSection.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QToolButton;

// The Settings tab's "Phones" section: the addresses of the approved phones ("approvedPhones"), each
// with a button that withdraws the approval, which also disconnects that phone; it is asked about
// again when it next connects. Follows every write of the setting. Main thread.
class PhonesSection : public FormSection {
  Q_OBJECT

 public:
  explicit PhonesSection(QWidget* parent = nullptr);
  ~PhonesSection() override;

  // Reads the setting again; another process (`tessaro --approve`) may have written it.
  void refresh();

  // The addresses listed, in the setting's order.
  QStringList addresses() const;
  // The remove button of a listed address; null when it is not listed.
  QToolButton* removeButton(const QString& address) const;

 private:
  platform::Defaults::ObserverId observer_ = 0;
  QLabel* empty_;
  std::vector<QToolButton*> buttons_;  // one per listed address, in order
  std::optional<std::vector<std::string>> listed_;
};
