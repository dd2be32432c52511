/*
 * Reads the stored list once, at construction; from then on the list in memory leads, and each add
 * reorders it and rewrites every slot.
 */
#include "frontend/app/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace orv::fe::app {

namespace {

QString key(int i) { return QStringLiteral("File%1").arg(i + 1); }

}  // namespace

RecentFileList::RecentFileList() {
  QSettings s(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
  s.beginGroup(QString::fromLatin1(kRecentFileGroup));
  for (int i = 0; i < kRecentFiles; ++i) {
    const QString f = s.value(key(i)).toString();
    // Empty or absent slots are skipped, so the rest close up: File1 and File3 alone load as
    // entries 0 and 1.
    if (!f.isEmpty()) files_ << f;
  }
}

void RecentFileList::add(const QString& file) {
  const QString path = QFileInfo(file).absoluteFilePath();
  files_.removeAll(path);
  files_.prepend(path);
  while (files_.size() > kRecentFiles) files_.removeLast();
  write();
}

void RecentFileList::write() const {
  QSettings s(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
  s.beginGroup(QString::fromLatin1(kRecentFileGroup));
  for (int i = 0; i < kRecentFiles; ++i) {
    if (i < files_.size()) {
      s.setValue(key(i), files_[i]);
    } else {
      // Clears slots past the end, so a short list leaves no old entry behind.
      s.remove(key(i));
    }
  }
  s.endGroup();
  s.sync();
}

}  // namespace orv::fe::app
