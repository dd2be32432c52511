// The recent-file list: the last four documents, most recent first, kept in
// the user's settings under "Local AppWizard-Generated Applications" /
// "Orvane", group "Recent File List", keys File1 to File4. Every change is
// written at once.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::fe::app {

inline constexpr const char* kSettingsOrganisation = "Local AppWizard-Generated Applications";
inline constexpr const char* kSettingsApplication = "Orvane";
inline constexpr const char* kRecentFileGroup = "Recent File List";
inline constexpr int kRecentFiles = 4;

class RecentFileList {
 public:
  // Reads the list as stored.
  RecentFileList();

  // Puts a file (made absolute) at the top; an entry of the same file moves
  // up instead of standing twice.
  void add(const QString& file);
  const QStringList& files() const { return files_; }

 private:
  void write() const;
  QStringList files_;
};

}  // namespace orv::fe::app
