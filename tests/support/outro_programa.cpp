#include "outro_programa.h"

#include "platform/files.h"

#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

int passosDoFilho = -1;
int continuaDoFilho = -1;
bool solto = false;
// The test's ends of the pipes of every child still running: a child closes its copies, or
// its brother would keep a pipe open that the test closed to let the other go.
std::vector<int> extremidadesDoTeste;

void fecha(int& fd) {
  if (fd < 0) return;
  std::erase(extremidadesDoTeste, fd);
  ::close(fd);
  fd = -1;
}

// In the child: says where it stands and waits for the word to go on; once let go (the
// test closed its end), it runs on without stopping.
void paraNoPasso(const char* passo) {
  if (solto) return;
  const std::string linha = std::string(passo) + '\n';
  if (::write(passosDoFilho, linha.data(), linha.size()) != static_cast<ssize_t>(linha.size()))
    ::_exit(2);
  char c = 0;
  if (::read(continuaDoFilho, &c, 1) != 1) solto = true;
}

}  // namespace

OutroPrograma::OutroPrograma(const std::function<void()>& trabalho) {
  int passos[2];
  int continua[2];
  if (::pipe(passos) != 0 || ::pipe(continua) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    for (int fd : extremidadesDoTeste) ::close(fd);
    ::close(passos[0]);
    ::close(continua[1]);
    passosDoFilho = passos[1];
    continuaDoFilho = continua[0];
    files::setWriteStepHook(paraNoPasso);
    trabalho();
    ::_exit(0);  // no test teardown, no leak report: the test's process owns those
  }
  ::close(passos[1]);
  ::close(continua[0]);
  passos_ = passos[0];
  continua_ = continua[1];
  extremidadesDoTeste.push_back(passos_);
  extremidadesDoTeste.push_back(continua_);
}

OutroPrograma::~OutroPrograma() {
  mata();
  fecha(passos_);
  fecha(continua_);
}

std::string OutroPrograma::passo() {
  std::string linha;
  char c = 0;
  while (::read(passos_, &c, 1) == 1) {
    if (c == '\n') return linha;
    linha += c;
  }
  return {};
}

void OutroPrograma::continua() {
  const char c = 1;
  (void)::write(continua_, &c, 1);
}

void OutroPrograma::mata() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void OutroPrograma::solta() { fecha(continua_); }

int OutroPrograma::termina() {
  if (pid_ <= 0) return -1;
  solta();
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
