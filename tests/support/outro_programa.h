#pragma once
// Another program on the same program folder: a child process of the test that runs the
// given work and stops at each step of its settings writes (the file layer's step hook)
// until the test lets it go on, so that a test can hold it inside a save, or kill it there
// with SIGKILL, at a point it names rather than after a guessed delay.

#include <functional>
#include <string>

#include <sys/types.h>

class OutroPrograma {
 public:
  explicit OutroPrograma(const std::function<void()>& trabalho);
  // Kills the child when it still runs, and waits for it.
  ~OutroPrograma();
  OutroPrograma(const OutroPrograma&) = delete;
  OutroPrograma& operator=(const OutroPrograma&) = delete;

  // The step at which the child now stands, waiting; empty once it has ended.
  std::string passo();
  // Lets the child go on from its step.
  void continua();
  // Lets the child run on without stopping at any further step.
  void solta();
  // SIGKILL, and the child reaped, so that its process is gone as after a real kill.
  void mata();
  // Lets the child go, and waits for its end: its exit code.
  int termina();

 private:
  pid_t pid_ = -1;
  int passos_ = -1;    // the child's steps, one name per line
  int continua_ = -1;  // one byte per step the child may leave
};
