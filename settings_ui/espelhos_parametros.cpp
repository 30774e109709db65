/*
 * Keeps the current mirrors in one file-local pointer, which it does not own.
 */
#include "espelhos_parametros.h"

namespace {
EspelhosParametros* g_espelhos = nullptr;
}

void setEspelhosParametros(EspelhosParametros* espelhos) { g_espelhos = espelhos; }

EspelhosParametros* espelhosParametros() { return g_espelhos; }
