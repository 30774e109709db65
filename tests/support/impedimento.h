#pragma once
// What keeps a save from the settings file, for the block of a test: a disk without room,
// or another program in the middle of its own save of the file, holding its lock. The other
// program is killed at the end of the block, as a program that stops mid-save would be,
// and leaves its lock behind; the wait for a lock is cut short meanwhile, so that a test
// does not sit through the few seconds an operator would.

#include "platform/files.h"
#include "platform/profile.h"
#include "tests/support/outro_programa.h"
#include "tests/support/sem_espaco.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

enum class Impedimento { DiscoCheio, OutroProgramaGravando };

inline const char* nome(Impedimento i) {
  return i == Impedimento::DiscoCheio ? "a full disk" : "another program saving";
}

class Impede {
 public:
  Impede(Impedimento i, const QString& ini) {
    if (i == Impedimento::DiscoCheio) {
      disco_.emplace();
      return;
    }
    files::setLockWait(std::chrono::milliseconds(300));
    outro_ = std::make_unique<OutroPrograma>(
        [ini] { profile::writeString("Config", "Outro", "1", ini); });
    std::string passo = outro_->passo();
    for (; passo == "lock file made" || passo == "lock file opened"; passo = outro_->passo())
      outro_->continua();
    EXPECT_EQ(passo, "locked");
  }
  ~Impede() {
    outro_.reset();
    files::setLockWait(files::kLockWait);
  }
  Impede(const Impede&) = delete;
  Impede& operator=(const Impede&) = delete;

 private:
  std::optional<SemEspaco> disco_;
  std::unique_ptr<OutroPrograma> outro_;
};

inline constexpr Impedimento kImpedimentos[] = {Impedimento::DiscoCheio,
                                                Impedimento::OutroProgramaGravando};
