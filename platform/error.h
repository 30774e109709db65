#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

// An error raised by a drawer or a layout: a number, the source that raised it and a
// message, the three things an operator's message or a test can show verbatim.
class AppError : public std::exception {
 public:
  AppError(std::int32_t number, QString source, QString description)
      : number_(number),
        source_(std::move(source)),
        description_(std::move(description)),
        what_(description_.toStdString()) {}

  std::int32_t number() const { return number_; }
  const QString& source() const { return source_; }
  const QString& description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::int32_t number_;
  QString source_;
  QString description_;
  std::string what_;
};

// Runs one statement of a routine that skips a failing statement and goes on.
// Returns false when the statement failed.
template <class F>
bool resumeNext(F&& statement) {
  try {
    statement();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
