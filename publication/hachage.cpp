// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/hachage.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "commun/raison_systeme.h"

namespace galerion {
namespace {

// Each byte becomes two lower-case digits, high half first: the byte 0xA7 gives 10 → 'a', then 7 →
// '7'; the reserve covers the exact output size.
std::string en_hexa(const unsigned char* octets, unsigned int n) {
  static const char* k_hexa = "0123456789abcdef";
  std::string sortie;
  sortie.reserve(n * 2);
  for (unsigned int i = 0; i < n; ++i) {
    sortie += k_hexa[octets[i] >> 4];
    sortie += k_hexa[octets[i] & 15];
  }
  return sortie;
}

// The digest's raw bytes, 32 for SHA-256 with n set by EVP_Digest, not hexadecimal; hash_texte and
// empreinte_ssh encode them in their own way.
std::string sha256_brut(std::string_view octets) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> somme{};
  unsigned int n = 0;
  EVP_Digest(octets.data(), octets.size(), somme.data(), &n, EVP_sha256(), nullptr);
  return {reinterpret_cast<const char*>(somme.data()), n};
}

}  // namespace

Result<std::string> hash_fichier(const std::string& chemin) {
  // The unique_ptr closes the file on each return below, the failed reads included.
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(chemin.c_str(), "rbe"), &std::fclose);
  if (!f) {
    return echec("Impossible de lire le fichier « " + chemin + " » : " + raison_systeme(errno));
  }
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  // The file is read in 64 KiB blocks, so memory stays the same whatever the file's size.
  std::array<char, 1 << 16> tampon{};
  std::size_t n = 0;
  // fread gives 0 both at the end of the file and on an error, so the loop alone cannot tell them
  // apart; ferror below does.
  while ((n = std::fread(tampon.data(), 1, tampon.size(), f.get())) > 0) {
    EVP_DigestUpdate(ctx.get(), tampon.data(), n);
  }
  if (std::ferror(f.get()) != 0) {
    // The cause of a read error is not taken from errno here; it is reported as EIO.
    return echec("Impossible de lire le fichier « " + chemin + " » : " + raison_systeme(EIO));
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> somme{};
  unsigned int taille = 0;
  EVP_DigestFinal_ex(ctx.get(), somme.data(), &taille);
  // 32 digest bytes give 64 hexadecimal characters.
  return en_hexa(somme.data(), taille);
}

std::string hash_texte(std::string_view octets) {
  const std::string brut = sha256_brut(octets);
  return en_hexa(reinterpret_cast<const unsigned char*>(brut.data()),
                 static_cast<unsigned int>(brut.size()));
}

std::string empreinte_ssh(std::string_view cle_brute) {
  // A 32-byte digest gives 44 base64 characters ending in one '=', so the fingerprint keeps 43.
  std::string texte = base64(sha256_brut(cle_brute));
  while (!texte.empty() && texte.back() == '=') texte.pop_back();
  return "SHA256:" + texte;
}

// The wire form starts with a 4-byte big-endian length and then the type name: 00 00 00 0b
// followed by the 11 characters of "ssh-ed25519".
std::string type_cle_ssh(std::string_view cle_brute) {
  if (cle_brute.size() < 4) return {};
  std::uint32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    n = (n << 8) | static_cast<unsigned char>(cle_brute[static_cast<std::size_t>(i)]);
  }
  // The size is at least 4 here, so size - 4 cannot wrap; a zero length, one above 64 or one past
  // the blob's end gives an empty type.
  if (n == 0 || n > 64 || n > cle_brute.size() - 4) return {};
  std::string type(cle_brute.substr(4, n));
  // Any space, control character or byte outside printable ASCII makes the name malformed.
  for (char c : type) {
    if (c <= ' ' || c > '~') return {};
  }
  return type;
}

// Each full group of 3 bytes becomes a 24-bit value, read as four 6-bit digits from bit 18 down;
// padding with '=' keeps the length a multiple of 4.
std::string base64(std::string_view octets) {
  static const char* k_alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string sortie;
  std::size_t i = 0;
  auto octet = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(octets[k]));
  };
  for (; i + 3 <= octets.size(); i += 3) {
    const std::uint32_t v = octet(i) << 16 | octet(i + 1) << 8 | octet(i + 2);
    for (int d = 18; d >= 0; d -= 6) sortie += k_alphabet[(v >> d) & 63];
  }
  // One byte left gives two digits and "==", two bytes give three digits and "=": for "M" (77), v
  // >> 18 is 19 → 'T' and (v >> 12) & 63 is 16 → 'Q', so "TQ==".
  const std::size_t reste = octets.size() - i;
  if (reste > 0) {
    std::uint32_t v = octet(i) << 16;
    if (reste == 2) v |= octet(i + 1) << 8;
    sortie += k_alphabet[(v >> 18) & 63];
    sortie += k_alphabet[(v >> 12) & 63];
    sortie += reste == 2 ? k_alphabet[(v >> 6) & 63] : '=';
    sortie += '=';
  }
  return sortie;
}

// Padding is stripped only at the end; any other character, including spaces, line breaks or an
// inner '=', gives nullopt.
std::optional<std::string> depuis_base64(std::string_view texte) {
  auto valeur = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  while (!texte.empty() && texte.back() == '=') texte.remove_suffix(1);
  std::string sortie;
  std::uint32_t accu = 0;
  int bits = 0;
  for (char c : texte) {
    const int v = valeur(c);
    if (v < 0) return std::nullopt;
    // Six bits come in per character, and a byte goes out as soon as 8 are pending; bits pushed
    // out of the 32-bit accumulator are never read again, since only bits + 8 low bits matter.
    accu = (accu << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      sortie += static_cast<char>((accu >> bits) & 0xFF);
    }
  }
  if (bits >= 6) return std::nullopt;  // one lone character cannot end a base64 text
  return sortie;
}

// The host name is the HMAC-SHA1 of "hote", or "[hote]:port" when the port is not 22 (port 2222
// gives "[hote]:2222"), keyed with the salt; the line is "|1|", base64 of the salt, "|", base64 of
// the HMAC, then the key's type and its base64.
std::string ligne_hote_connu(const std::string& hote, int port, std::string_view cle_brute,
                             std::string_view sel) {
  const std::string nom = port == 22 ? hote : "[" + hote + "]:" + std::to_string(port);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int n = 0;
  HMAC(EVP_sha1(), sel.data(), static_cast<int>(sel.size()),
       reinterpret_cast<const unsigned char*>(nom.data()), nom.size(), mac.data(), &n);
  const std::string hache(reinterpret_cast<const char*>(mac.data()), n);
  return "|1|" + base64(sel) + "|" + base64(hache) + " " + type_cle_ssh(cle_brute) + " " +
         base64(cle_brute);
}

}  // namespace galerion
