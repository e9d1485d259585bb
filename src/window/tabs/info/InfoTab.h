#pragma once

#include "window/tabs/info/MakerInfo.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class SettingsView;

// The Info tab: the application's icon, name and version, what it does, who made it and how to
// support the project. Fixed for the run: it reads no window state and no store. Main thread.
class InfoTab : public QWidget {
  Q_OBJECT

 public:
  // With the maker's details of the build.
  explicit InfoTab(SettingsView& view, QWidget* parent = nullptr);
  InfoTab(SettingsView& view, const MakerInfo& maker, QWidget* parent = nullptr);

  // The icon the tray shows.
  static QIcon applicationIcon();
  // `icon` scaled to fit a square of `side` logical pixels, its aspect ratio kept.
  static QPixmap fitted(const QIcon& icon, int side, qreal devicePixelRatio);

  QLabel* iconLabel() const { return icon_; }
  // Null when the profile address is no web address.
  QPushButton* profileLink() const { return profileLink_; }
  // Null when the build names no payment service or no donation number.
  QLabel* donationNumberLabel() const { return donationNumber_; }

 private:
  MakerInfo maker_;
  QLabel* icon_;
  QPushButton* profileLink_ = nullptr;
  QLabel* donationNumber_ = nullptr;
};
