#include "aviso.h"

namespace {
int g_avisos = 0;
}

MsgResult avisa(const QString& texto, MsgButtons botoes, MsgIcon icone, const QString& titulo) {
  // Counted before the box shows: its own event loop may run the pending move.
  ++g_avisos;
  return msgBox(texto, botoes, icone, titulo);
}

int avisos_mostrados() { return g_avisos; }
