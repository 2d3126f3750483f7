// The presets opened or saved last, newest first, kept in the user's settings between runs.
#pragma once

#include <QString>
#include <QStringList>

namespace murmitron {

class RecentPresets {
 public:
  static constexpr qsizetype kCapacity = 8;

  // The list as the settings hold it.
  RecentPresets();

  const QStringList& Paths() const { return paths_; }
  // A preset was opened or saved: its absolute path goes to the top, once, and the oldest beyond
  // the capacity drops off. Saved at once.
  void Add(const QString& path);
  void Remove(const QString& path);
  void Clear();

  // A path as the list keeps it: absolute, without "." and ".." parts.
  static QString Normalized(const QString& path);

 private:
  void Save() const;

  QStringList paths_;
};

}  // namespace murmitron
