// SPDX-License-Identifier: GPL-3.0-or-later
// The built cresizer on videos made by ffmpeg here (short, small): the web version copied or
// encoded as it must be, upright and within 1280 px, the poster not black, the play mark on
// marked copies only, the stamp that makes a re-run start nothing, unreadable videos refused
// in one French line that leaves nothing behind, and ffmpeg killed with the resizer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commun/ecriture_fichier.h"
#include "exif/empreinte_copie.h"
#include "tests/cresizer/outils.h"
#include "tools/cresizer/json_borne.h"

namespace cresizer_test {
namespace {

using cresizer::ValeurJson;

// ffprobe's view of a file: its streams and format.
ValeurJson sonde(const fs::path& p) {
  const auto json =
      cresizer::lire_json(sortie_programme({"ffprobe", "-v", "error", "-print_format", "json",
                                            "-show_streams", "-show_format", p.string()}));
  EXPECT_TRUE(json) << p;
  return json ? *json : ValeurJson{};
}

const ValeurJson& flux(const ValeurJson& s, std::size_t i) {
  static const ValeurJson vide;
  const ValeurJson* f = s.membre("streams");
  return f != nullptr && i < f->elements.size() ? f->elements[i] : vide;
}

std::string texte(const ValeurJson& v, const char* nom) {
  const ValeurJson* m = v.membre(nom);
  return m != nullptr ? m->texte : "";
}

int nombre(const ValeurJson& v, const char* nom) {
  const ValeurJson* m = v.membre(nom);
  return m != nullptr ? static_cast<int>(m->nombre) : -1;
}

// The digest of a stream's packets as stored: equal digests mean the stream was copied.
std::string empreinte_paquets(const fs::path& p, const std::string& flux_choisi) {
  return sortie_programme({"ffmpeg", "-v", "error", "-i", p.string(), "-map", flux_choisi, "-c",
                           "copy", "-f", "md5", "-"});
}

// The top-level boxes of an ISOBMFF file, in order.
std::vector<std::string> boites(const fs::path& p) {
  const auto o = lire(p);
  std::vector<std::string> types;
  std::size_t i = 0;
  while (i + 8 <= o.size()) {
    const std::uint64_t taille = (std::uint64_t{o[i]} << 24) | (std::uint64_t{o[i + 1]} << 16) |
                                 (std::uint64_t{o[i + 2]} << 8) | o[i + 3];
    types.emplace_back(reinterpret_cast<const char*>(&o[i + 4]), 4);
    if (taille < 8) break;
    i += taille;
  }
  return types;
}

// A frame of the file as stored (no rotation applied), at `t` seconds.
Pixels image_stockee(const fs::path& video, const fs::path& ppm, const char* t = "1") {
  ffmpeg(std::string("-noautorotate -ss ") + t + " -i " + video.string() +
         " -frames:v 1 -pix_fmt rgb24 " + ppm.string());
  return lire_pnm(ppm);
}

const std::uint8_t* pixel(const Pixels& p, int x, int y) {
  return &p.v[(static_cast<std::size_t>(y) * p.largeur + x) * 3];
}

bool rouge(const std::uint8_t* p) { return p[0] > 180 && p[1] < 80 && p[2] < 80; }
bool gris(const std::uint8_t* p) {
  return p[0] > 90 && p[0] < 170 && std::abs(p[0] - p[1]) < 25 && std::abs(p[0] - p[2]) < 25;
}

double moyenne(const Pixels& p) {
  double s = 0;
  for (auto v : p.v) s += v;
  return s / static_cast<double>(p.v.size());
}

std::vector<fs::path> temporaires(const fs::path& dossier) {
  std::vector<fs::path> t;
  for (const auto& e : fs::directory_iterator(dossier)) {
    if (galerion::est_temporaire_galerion(e.path().filename().string())) t.push_back(e.path());
  }
  return t;
}

// Sets an environment variable for the life of the object (the started programs inherit it).
class Environnement {
 public:
  Environnement(const char* nom, const std::string& valeur) : nom_(nom) {
    ::setenv(nom, valeur.c_str(), 1);
  }
  ~Environnement() { ::unsetenv(nom_); }

 private:
  const char* nom_;
};

// The clips, made once for every test of the suite.
class Video : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    clips_ = std::make_unique<DossierTemporaire>();
    const std::string c = clips_->chemin().string() + "/";
    const std::string mire = " -f lavfi -i testsrc2=s=320x240:r=25:d=2";
    const std::string son = " -f lavfi -i sine=f=440:d=2";
    const std::string srt = "1\n00:00:00,000 --> 00:00:01,000\nx\n";
    ecrire(c + "sous-titres.srt", std::vector<std::uint8_t>(srt.begin(), srt.end()));
    // H.264 and AAC in MP4, index at the end (ffmpeg's default), with a subtitle track.
    ffmpeg(mire + son + " -i " + c +
           "sous-titres.srt -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p"
           " -c:a aac -c:s mov_text -metadata title=lieu-secret " +
           c + "h264.mp4");
    // HEVC in MOV with a display matrix of 90 degrees, a red corner at the stored top left.
    // This ffmpeg writes the matrix from the tag only when it copies the stream.
    ffmpeg(
        "-f lavfi -i color=c=gray:s=320x240:r=25:d=2,drawbox=x=0:y=0:w=80:h=60:color=red:t=fill" +
        son +
        " -c:v libx265 -x265-params log-level=error -preset ultrafast -pix_fmt yuv420p -tag:v hvc1"
        " -c:a aac " +
        c + "hevc-stocke.mov");
    ffmpeg("-i " + c + "hevc-stocke.mov -c copy -metadata:s:v:0 rotate=90 " + c + "hevc.mov");
    // 4K, one second.
    ffmpeg("-f lavfi -i testsrc2=s=3840x2160:r=10:d=1 -c:v libx264 -preset ultrafast " + c +
           "4k.mp4");
    // A black second and more before the picture.
    ffmpeg(
        "-f lavfi -i color=c=black:s=320x240:r=25:d=1.2 -f lavfi -i "
        "testsrc2=s=320x240:r=25:d=1.5 -filter_complex [0][1]concat=n=2:v=1:a=0 -c:v libx264 "
        "-preset ultrafast -pix_fmt yuv420p " +
        c + "noir.mp4");
    // Pixels 8/9 as wide as tall, as a camcorder's.
    ffmpeg("-f lavfi -i testsrc2=s=360x240:r=25:d=1 -vf setsar=8/9 -c:v mpeg4 " + c +
           "anamorphose.mov");
    // Sound alone in an MP4 file.
    ffmpeg(son + " -c:a aac " + c + "son.m4a");
  }
  static void TearDownTestSuite() { clips_.reset(); }

  static fs::path clip(const std::string& nom) { return *clips_ / nom; }

  DossierTemporaire d_;

 private:
  static std::unique_ptr<DossierTemporaire> clips_;
};

std::unique_ptr<DossierTemporaire> Video::clips_;

TEST_F(Video, H264DejaConformeEstRecopieIndexEnTete) {
  ASSERT_EQ(boites(clip("h264.mp4")), (std::vector<std::string>{"ftyp", "free", "mdat", "moov"}));
  const fs::path web = d_ / "web.mp4", affiche = d_ / "affiche.jpg";
  const auto e =
      cresizer({"--video", web.string(), "640", clip("h264.mp4").string(), affiche.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  // The same packets, the index before the data, the stamp at the end.
  EXPECT_EQ(empreinte_paquets(web, "0:v:0"), empreinte_paquets(clip("h264.mp4"), "0:v:0"));
  EXPECT_EQ(empreinte_paquets(web, "0:a:0"), empreinte_paquets(clip("h264.mp4"), "0:a:0"));
  EXPECT_NE(empreinte_paquets(web, "0:v:0"), "");
  const auto b = boites(web);
  const auto moov = std::find(b.begin(), b.end(), "moov"),
             mdat = std::find(b.begin(), b.end(), "mdat");
  EXPECT_TRUE(moov < mdat);
  EXPECT_NE(mdat, b.end());
  EXPECT_EQ(b.back(), "free");
  // Nothing of the file's metadata (a phone's records where it was filmed).
  auto contenu = [](const fs::path& p) {
    const auto o = lire(p);
    return std::string(o.begin(), o.end());
  };
  ASSERT_NE(contenu(clip("h264.mp4")).find("lieu-secret"), std::string::npos);
  EXPECT_EQ(contenu(web).find("lieu-secret"), std::string::npos);
  // No subtitle track.
  const ValeurJson s = sonde(web);
  ASSERT_NE(s.membre("streams"), nullptr);
  EXPECT_EQ(s.membre("streams")->elements.size(), 2u);
  // A poster is never enlarged.
  EXPECT_EQ(entete_jpeg(affiche).largeur, 320);
  EXPECT_EQ(entete_jpeg(affiche).hauteur, 240);
  EXPECT_NE(e.erreurs.find("cresizer : avancement : 100\n"), std::string::npos);
}

TEST_F(Video, HevcTourneEstEncodeEnH264Droit) {
  const fs::path web = d_ / "web.mp4", affiche = d_ / "affiche.jpg";
  const auto e =
      cresizer({"--video", web.string(), "640", clip("hevc.mov").string(), affiche.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const ValeurJson s = sonde(web);
  const ValeurJson& v = flux(s, 0);
  EXPECT_EQ(texte(v, "codec_name"), "h264");
  EXPECT_EQ(texte(v, "pix_fmt"), "yuv420p");
  EXPECT_EQ(nombre(v, "width"), 240);
  EXPECT_EQ(nombre(v, "height"), 320);
  EXPECT_EQ(v.membre("side_data_list"), nullptr);
  EXPECT_EQ(texte(flux(s, 1), "codec_name"), "aac");
  EXPECT_EQ(boites(web).at(1), "moov");
  ASSERT_NE(flux(sonde(clip("hevc.mov")), 0).membre("side_data_list"), nullptr);
  // A display matrix of +90 degrees (counter-clockwise) shows the stored top-left corner at
  // the bottom left, as browsers show it: the web version's pixels and the poster alike.
  const Pixels image = image_stockee(web, d_ / "image.ppm");
  const Pixels poster = decoder_jpeg(affiche);
  for (const Pixels* p : {&image, &poster}) {
    ASSERT_EQ(p->largeur, 240);
    ASSERT_EQ(p->hauteur, 320);
    EXPECT_TRUE(rouge(pixel(*p, 20, 300)));
    EXPECT_TRUE(gris(pixel(*p, 20, 20)));
    EXPECT_TRUE(gris(pixel(*p, 220, 20)));
    EXPECT_TRUE(gris(pixel(*p, 220, 300)));
  }
}

TEST_F(Video, QuatreKRameneA1280) {
  const fs::path web = d_ / "web.mp4", grand = d_ / "grand.jpg";
  const auto e =
      cresizer({"--video", web.string(), "1600", clip("4k.mp4").string(), grand.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const ValeurJson s = sonde(web);
  const ValeurJson& v = flux(s, 0);
  EXPECT_EQ(texte(v, "codec_name"), "h264");
  EXPECT_EQ(nombre(v, "width"), 1280);
  EXPECT_EQ(nombre(v, "height"), 720);
  EXPECT_EQ(entete_jpeg(grand).largeur, 1600);
  EXPECT_EQ(entete_jpeg(grand).hauteur, 900);
}

TEST_F(Video, PixelsNonCarresRendusCarres) {
  const fs::path web = d_ / "web.mp4", affiche = d_ / "affiche.jpg";
  const auto e = cresizer(
      {"--video", web.string(), "640", clip("anamorphose.mov").string(), affiche.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const ValeurJson s = sonde(web);
  const ValeurJson& v = flux(s, 0);
  EXPECT_EQ(nombre(v, "width"), 320);
  EXPECT_EQ(nombre(v, "height"), 240);
  EXPECT_EQ(texte(v, "sample_aspect_ratio"), "1:1");
  EXPECT_EQ(entete_jpeg(affiche).largeur, 320);
  EXPECT_EQ(entete_jpeg(affiche).hauteur, 240);
}

TEST_F(Video, AfficheQuiNEstPasNoire) {
  const fs::path affiche = d_ / "affiche.jpg";
  const auto e = cresizer({"320", clip("noir.mp4").string(), affiche.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_GT(moyenne(decoder_jpeg(affiche)), 60);
  // Only the poster was asked: no web version, no progress.
  EXPECT_EQ(e.erreurs, "");
}

TEST_F(Video, MarqueDeLectureSurLesCopiesMarqueesSeulement) {
  const fs::path simple = d_ / "simple.jpg", marquee = d_ / "marquee.jpg";
  const auto e = cresizer(
      {"160", clip("h264.mp4").string(), simple.string(), "160:lecture", marquee.string()});
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const Pixels a = decoder_jpeg(simple), b = decoder_jpeg(marquee);
  ASSERT_EQ(a.largeur, 160);
  ASSERT_EQ(b.largeur, 160);
  // The triangle is white over the test pattern's colours; the disc darkens around it.
  const std::uint8_t* centre = pixel(b, 80, 60);
  EXPECT_GT(std::min({centre[0], centre[1], centre[2]}), 220);
  const std::uint8_t* centre_simple = pixel(a, 80, 60);
  EXPECT_LT(std::min({centre_simple[0], centre_simple[1], centre_simple[2]}), 200);
  const std::uint8_t* disque = pixel(b, 80, 42);
  const std::uint8_t* disque_simple = pixel(a, 80, 42);
  EXPECT_LT(disque[0] + disque[1] + disque[2],
            (disque_simple[0] + disque_simple[1] + disque_simple[2]) * 2 / 3 + 3);
  // Away from the mark the two copies are the same picture.
  for (auto [x, y] : {std::pair{4, 4}, std::pair{155, 4}, std::pair{4, 115}, std::pair{155, 115}}) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixel(a, x, y)[k], pixel(b, x, y)[k], 2);
  }
}

TEST_F(Video, IllisibleEchoueEnUneLigneSansRienLaisser) {
  const auto h264 = lire(clip("h264.mp4"));
  ecrire(d_ / "tronquee.mp4", std::vector<std::uint8_t>(h264.begin(), h264.begin() + 20000));
  std::vector<std::uint8_t> bruit(h264.begin(), h264.begin() + 32);
  for (int i = 0; i < 5000; ++i) bruit.push_back(static_cast<std::uint8_t>(i * 7919 % 251));
  ecrire(d_ / "bruit.mp4", bruit);
  fs::copy_file(clip("son.m4a"), d_ / "son.m4a");
  ecrire(d_ / "photo.jpg", encoder_jpeg(scene(64, 48)));
  const struct {
    const char* source;
    const char* raison;
  } cas[] = {
      {"tronquee.mp4", "fichier vidéo illisible ou endommagé"},
      {"bruit.mp4", "fichier vidéo illisible ou endommagé"},
      {"son.m4a", "le fichier ne contient aucune image vidéo"},
      {"photo.jpg", "ce n'est pas un fichier vidéo MP4 ou MOV"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.source);
    const fs::path source = d_ / c.source, web = d_ / "web.mp4", affiche = d_ / "affiche.jpg";
    const auto e = cresizer({"--video", web.string(), "640", source.string(), affiche.string()});
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs, "cresizer : impossible de lire la vidéo « " + source.string() +
                             " » : " + c.raison + "\n");
    EXPECT_FALSE(fs::exists(web));
    if (std::string(c.source) != "photo.jpg") {
      EXPECT_FALSE(fs::exists(affiche));
    }
    EXPECT_TRUE(temporaires(d_.chemin()).empty());
    fs::remove(affiche);
  }
}

TEST_F(Video, EncodageEnEchecNeLaisseNiVideoNiCopies) {
  // An ffmpeg that gives the poster but fails the encoding (the one run with -progress).
  const fs::path faux = d_ / "ffmpeg";
  const std::string script =
      "#!/bin/sh\ncase \"$*\" in *-progress*) exit 1 ;; esac\nexec ffmpeg \"$@\"\n";
  ecrire(faux, std::vector<std::uint8_t>(script.begin(), script.end()));
  fs::permissions(faux, fs::perms::owner_all);
  const Environnement env("GALERION_FFMPEG", faux.string());
  const fs::path web = d_ / "web.mp4", affiche = d_ / "affiche.jpg";
  const auto e =
      cresizer({"--video", web.string(), "640", clip("hevc.mov").string(), affiche.string()});
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(e.erreurs, "cresizer : impossible de convertir la vidéo « " +
                           clip("hevc.mov").string() +
                           " » : fichier vidéo illisible ou endommagé\n");
  EXPECT_FALSE(fs::exists(web));
  EXPECT_FALSE(fs::exists(affiche));
  EXPECT_TRUE(temporaires(d_.chemin()).empty());
}

TEST_F(Video, RelanceAJourNeLancePasFfmpeg) {
  const fs::path source = d_ / "clip.mp4", web = d_ / "web.mp4", vignette = d_ / "v.jpg";
  fs::copy_file(clip("h264.mp4"), source);
  const std::vector<std::string> commande = {"--video", web.string(), "160:lecture",
                                             source.string(), vignette.string()};
  ASSERT_EQ(cresizer(commande).code, 0);
  struct stat st {};
  ASSERT_EQ(::stat(source.c_str(), &st), 0);
  EXPECT_TRUE(cresizer::video_a_jour(web, cresizer::etat_fichier(st)));
  EXPECT_TRUE(cresizer::est_sortie_cresizer(web));
  EXPECT_FALSE(cresizer::est_sortie_cresizer(source));
  const Identite avant_web = identite(web), avant_vignette = identite(vignette);
  {
    const Environnement sans_ffmpeg("GALERION_FFMPEG", d_ / "absent");
    const Environnement sans_ffprobe("GALERION_FFPROBE", d_ / "absent");
    const auto e = cresizer(commande);
    EXPECT_EQ(e.code, 0) << e.erreurs;
    EXPECT_EQ(e.erreurs, "");
  }
  EXPECT_EQ(identite(web), avant_web);
  EXPECT_EQ(identite(vignette), avant_vignette);

  // A source touched since is made again; without ffmpeg, that fails and says what to do.
  const timespec plus_tard[2] = {{st.st_mtim.tv_sec + 10, 0}, {st.st_mtim.tv_sec + 10, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), plus_tard, 0), 0);
  ASSERT_EQ(::stat(source.c_str(), &st), 0);
  EXPECT_FALSE(cresizer::video_a_jour(web, cresizer::etat_fichier(st)));
  for (const char* programme : {"ffprobe", "ffmpeg"}) {
    SCOPED_TRACE(programme);
    const Environnement absent(
        programme == std::string("ffmpeg") ? "GALERION_FFMPEG" : "GALERION_FFPROBE", d_ / "absent");
    const auto e = cresizer(commande);
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.erreurs, "cresizer : « " + source.string() + " » : " + programme +
                             " est introuvable ; installez le paquet ffmpeg pour publier les "
                             "vidéos\n");
    EXPECT_EQ(identite(web), avant_web);
    EXPECT_TRUE(temporaires(d_.chemin()).empty());
  }
}

// Started without waiting, for the test that stops it.
pid_t lancer_cresizer(const std::vector<std::string>& arguments) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv{const_cast<char*>(CRESIZER_PATH)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

TEST_F(Video, SigtermArreteFfmpegEtRetireLeTemporaire) {
  // An ffmpeg that never ends, and tells who it is.
  const fs::path faux = d_ / "ffmpeg", pid_faux = d_ / "pid";
  const std::string script = "#!/bin/sh\necho $$ > '" + pid_faux.string() + ".tmp'\nmv '" +
                             pid_faux.string() + ".tmp' '" + pid_faux.string() +
                             "'\nexec sleep 60\n";
  ecrire(faux, std::vector<std::uint8_t>(script.begin(), script.end()));
  fs::permissions(faux, fs::perms::owner_all);
  const Environnement env("GALERION_FFMPEG", faux.string());
  const fs::path web = d_ / "web.mp4";
  const pid_t pid = lancer_cresizer({"--video", web.string(), clip("hevc.mov").string()});
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 1000 && !fs::exists(pid_faux); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(pid_faux));
  EXPECT_EQ(temporaires(d_.chemin()).size(), 1u);
  const auto texte_pid = lire(pid_faux);
  const pid_t enfant = std::atoi(std::string(texte_pid.begin(), texte_pid.end()).c_str());
  ASSERT_GT(enfant, 0);

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int etat = 0;
  ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGTERM);
  // The handler killed ffmpeg and waited for it: no such process is left.
  EXPECT_EQ(::kill(enfant, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_TRUE(temporaires(d_.chemin()).empty());
  EXPECT_FALSE(fs::exists(web));
}

}  // namespace
}  // namespace cresizer_test
