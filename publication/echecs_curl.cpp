// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/echecs_curl.h"

namespace galerion {
namespace {

// This is a plain substring search. Callers pass fragments such as "ermission denied" so that both
// capitalisations match.
bool contient(std::string_view texte, std::string_view mot) {
  return texte.find(mot) != std::string_view::npos;
}

// Maps the last FTP reply code to a cause. aucune, returned for 0 and for any code not listed,
// means no verdict and lets the caller go on to other clues.
NatureEchec selon_reponse_ftp(long code_ftp) {
  switch (code_ftp) {
    case 421:  // service closing the control connection
    case 425:  // data connection not opened
    case 426:  // data connection closed, transfer aborted
      return NatureEchec::coupure;
    case 450:
    case 451:
      return NatureEchec::indisponible;
    case 452:
    case 552:
      return NatureEchec::disque_plein;
    case 530:
      return NatureEchec::identifiants;
    case 550:
    case 553:
      return NatureEchec::permission;
    default:
      return NatureEchec::aucune;
  }
}

// The SFTP statuses, as libcurl words them; none in the text means the SSH connection or its
// channel failed.
NatureEchec selon_statut_sftp(std::string_view texte) {
  if (contient(texte, "ermission denied") || contient(texte, "Write protected")) {
    return NatureEchec::permission;
  }
  if (contient(texte, "No such file") || contient(texte, "No such path")) {
    return NatureEchec::introuvable;
  }
  if (contient(texte, "No space") || contient(texte, "Quota exceeded")) {
    return NatureEchec::disque_plein;
  }
  if (contient(texte, "No connection") || contient(texte, "Connection lost")) {
    return NatureEchec::coupure;
  }
  // These statuses are refusals from a server whose connection still works, so they count as autre
  // rather than as a cut.
  for (std::string_view statut :
       {"Operation failed", "Bad message", "unsupported", "Invalid handle", "Invalid filename",
        "already exists", "No media", "Unknown principal", "Lock conflict", "not empty",
        "Not a directory", "Link loop", "Byte range"}) {
    if (contient(texte, statut)) return NatureEchec::autre;
  }
  return NatureEchec::coupure;
}

}  // namespace

NatureEchec nature_echec_curl(CURLcode code, long code_ftp, std::string_view texte, bool sftp) {
  // Curl codes with a single meaning decide first, whatever the reply code or the text says.
  switch (code) {
    case CURLE_OK:
      return NatureEchec::aucune;
    case CURLE_LOGIN_DENIED:
      return NatureEchec::identifiants;
    case CURLE_COULDNT_RESOLVE_HOST:
      return NatureEchec::hote_inconnu;
    case CURLE_COULDNT_CONNECT:
      // After a reply on the control connection, it is the data connection that failed.
      return code_ftp > 0 ? NatureEchec::coupure : NatureEchec::connexion_refusee;
    case CURLE_OPERATION_TIMEDOUT:
      return NatureEchec::delai;
    case CURLE_REMOTE_DISK_FULL:
      return NatureEchec::disque_plein;
    case CURLE_REMOTE_ACCESS_DENIED:
      return NatureEchec::permission;
    case CURLE_REMOTE_FILE_NOT_FOUND:
      return NatureEchec::introuvable;
    case CURLE_ABORTED_BY_CALLBACK:
      return NatureEchec::arrete;
    case CURLE_USE_SSL_FAILED:
      return NatureEchec::tls_indisponible;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return NatureEchec::certificat;
    default:
      break;
  }
  // For FTP, the server's last reply comes next: an upload failing with reply 552 gives
  // disque_plein. For SFTP the reply code is not consulted.
  if (!sftp) {
    if (const NatureEchec n = selon_reponse_ftp(code_ftp); n != NatureEchec::aucune) return n;
  }
  // Transport and TLS-session failures that no reply explained count as a cut connection.
  switch (code) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
      return NatureEchec::coupure;
    default:
      break;
  }
  // Only these codes of an SFTP transfer are read through the status text. Any other code goes on
  // to the generic text tests below.
  if (sftp && (code == CURLE_SSH || code == CURLE_FAILED_INIT || code == CURLE_UPLOAD_FAILED ||
               code == CURLE_QUOTE_ERROR)) {
    return selon_statut_sftp(texte);
  }
  // As a last resort for both protocols, a few words of the text decide, "o space" catching both
  // "No space" and "no space". Anything else is autre.
  if (contient(texte, "ermission denied")) return NatureEchec::permission;
  if (contient(texte, "No such file")) return NatureEchec::introuvable;
  if (contient(texte, "o space")) return NatureEchec::disque_plein;
  return NatureEchec::autre;
}

}  // namespace galerion
