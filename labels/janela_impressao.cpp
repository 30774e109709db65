/*
 * Keeps one print window pointer, null until setJanelaImpressao stores one.
 */
#include "janela_impressao.h"

namespace {
JanelaImpressao* g_janela = nullptr;
}

void setJanelaImpressao(JanelaImpressao* janela) { g_janela = janela; }

JanelaImpressao* janelaImpressao() { return g_janela; }
