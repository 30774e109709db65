// Runs a program where no name is ever resolved: to be started by
// `unshare --user --map-root-user --net --mount`, in the private network and mount namespaces
// that makes. It brings the loopback up, holds a UDP socket on port 53 of every local address
// that never answers, puts the resolver file it is given over /etc/resolv.conf (in its own
// mount namespace only) and then becomes the program.
// Arguments: the resolver file, the program and the program's arguments. Where one of these
// steps cannot be done it writes why on standard error and ends with 77, so that the test
// skips.

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int nao_deu(const char* passo) {
  std::fprintf(stderr, "%s: %s\n", passo, std::strerror(errno));
  return 77;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  // Without the loopback up, a question to 127.0.0.1 fails at once instead of going unanswered.
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (s < 0) return nao_deu("socket");
  ifreq lo{};
  std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
  if (ioctl(s, SIOCGIFFLAGS, &lo) != 0) return nao_deu("the loopback's flags");
  lo.ifr_flags |= IFF_UP;
  if (ioctl(s, SIOCSIFFLAGS, &lo) != 0) return nao_deu("bringing the loopback up");
  close(s);

  // Bound, so no port-unreachable answers for it, and never read. It stays open through exec.
  const int mudo = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in porta53{};
  porta53.sin_family = AF_INET;
  porta53.sin_port = htons(53);
  porta53.sin_addr.s_addr = htonl(INADDR_ANY);
  if (mudo < 0 || bind(mudo, reinterpret_cast<sockaddr*>(&porta53), sizeof porta53) != 0)
    return nao_deu("the name server's port");

  if (mount(argv[1], "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
    return nao_deu("the resolver file over /etc/resolv.conf");

  execv(argv[2], argv + 2);
  std::perror("starting the program");
  return 1;
}
