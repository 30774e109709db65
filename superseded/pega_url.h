#pragma once
// The address lookup of a web service: an empty HTTP POST to the address the caller gives
// (sent by libcurl), its XML reply shown, and the state, city and street of the first result
// written in capitals into three entry fields.

#include <QByteArray>
#include <QLineEdit>
#include <QString>

#include <chrono>

// The three entry fields that receive the state, the city and the street.
struct CamposEndereco {
  QLineEdit* uf = nullptr;
  QLineEdit* cidade = nullptr;
  QLineEdit* logradouro = nullptr;
};

inline constexpr std::chrono::milliseconds kTempoLimiteUrl{30000};
// The most of a reply that is read, its head (trailers included) and body together; a longer
// one is no reply.
inline constexpr qsizetype kMaximoResposta = 1024 * 1024;

// Sends the request and waits until the transfer ended, the window running nothing meanwhile
// (the transfer itself runs on a thread of its own). Shows the reply as plain text; when
// "//resultado" is above 0 and "//quantidade" at least 1, writes the first result's state,
// city and "kind street" in capitals; when the result is above 0, moves the focus to the
// street field. Only http and https are sent, through the proxy the environment names
// (http_proxy, https_proxy, no_proxy), with certificates and host names verified and a
// User-Agent of the program's own. `tempo_limite` is a deadline for the whole call, the name's
// resolution and the body included; a reply going past kMaximoResposta, head and body counted
// together (or a body announcing more), ends the transfer there, so the call's memory stays
// near that size whatever the service sends. An address refused, no connection, no whole reply
// within the deadline, a reply past kMaximoResposta, an error status (a redirection included),
// an empty reply, a reply that is not XML, a result or quantity that is not a number or a node
// missing all end in "Esta informação não foi localizada", with nothing written, an empty reply
// without a box of its own before it; why there was no reply is written to standard error, with
// no user or password of the address or of a proxy.
void pega_URL(const QString& M_URL, const CamposEndereco& campos,
              std::chrono::milliseconds tempo_limite = kTempoLimiteUrl);
// What the lookup does with a reply once it is in: shows it, and fills the fields or says
// "Esta informação não foi localizada" (at once for an empty reply).
void trata_resposta_endereco(const QByteArray& corpo, const CamposEndereco& campos);
// For tests only: the certificate authorities of the PEM file `arquivo_pem` stand in for the
// system's in the lookups that follow, so that a test can trust a service of its own; an empty
// name gives the system's back. The program never calls it.
void usa_autoridades_de_teste(const QString& arquivo_pem);
