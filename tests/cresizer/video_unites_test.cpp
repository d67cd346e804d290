// SPDX-License-Identifier: GPL-3.0-or-later
// The video rules of the resizer that need no ffmpeg: telling a video by its content, reading
// ffprobe's JSON, the plan of the web version, the poster's choice and the play mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/cresizer/affiche_video.h"
#include "tools/cresizer/conversion_hdr.h"
#include "tools/cresizer/json_borne.h"
#include "tools/cresizer/marque_lecture.h"
#include "tools/cresizer/sonde_video.h"
#include "tools/cresizer/version_web.h"

namespace cresizer {
namespace {

// Passing a bare string literal builds the view only up to its first NUL byte, so every case below
// that needs zero bytes builds a std::string with an explicit length first; the JPEG case keeps
// only its first four bytes.
std::vector<std::uint8_t> octets(std::string_view s) { return {s.begin(), s.end()}; }

// An ftyp box: size, "ftyp", major brand, minor version, compatible brands.
std::vector<std::uint8_t> ftyp(std::string_view majeure, std::string_view compatibles) {
  // The box size counts 4 size bytes, "ftyp", a 4-byte major brand, a 4-byte minor version and the
  // compatible brands; for example, "isomiso2avc1mp41" gives 16 + 16 = 32. Only the low byte is
  // written, behind three zero bytes, so compatible lists must stay short enough for the total to
  // fit in one byte.
  const auto taille = static_cast<char>(16 + compatibles.size());
  // The three leading zeros and the zero minor version need explicit lengths, or the std::string
  // constructors would stop at the first NUL.
  std::string b = std::string("\0\0\0", 3) + taille + "ftyp" + std::string(majeure) +
                  std::string("\0\0\0\0", 4) + std::string(compatibles);
  // An empty 8-byte "free" box follows, so the ftyp box is followed by another well-formed box
  // header, as in a real file.
  b += std::string(
      "\0\0\0\x08"
      "free",
      8);
  return octets(b);
}

// est_video decides from the first bytes alone. ftyp brands of MP4, M4V, MOV and 3GP are accepted,
// and any HEIF brand (mif1) is refused, even as a compatible brand behind "isom". Old QuickTime
// files with no ftyp box are accepted when they open on moov, or on wide followed by mdat. A box
// whose size is below its own 8-byte header is refused, and so is an ftyp box claiming 0x18 = 24
// bytes when only 8 are present.
TEST(DetectionVideo, ReconnueParSonContenu) {
  const struct {
    const char* nom;
    std::vector<std::uint8_t> tete;
    bool video;
  } cas[] = {
      {"MP4 isom", ftyp("isom", "isomiso2avc1mp41"), true},
      {"MP4 mp42", ftyp("mp42", "mp42isom"), true},
      {"M4V", ftyp("M4V ", "M4V M4A mp42isom"), true},
      {"MOV", ftyp("qt  ", "qt  "), true},
      {"3GP", ftyp("3gp4", "isom3gp4"), true},
      {"HEIC", ftyp("heic", "mif1heic"), false},
      {"HEIF mif1", ftyp("mif1", "mif1"), false},
      {"HEIF en marque compatible", ftyp("isom", "mif1"), false},
      {"AVIF", ftyp("avif", "avifmif1miaf"), false},
      {"ancien QuickTime (moov)", octets(std::string("\0\0\x01\0moov", 8) + "...."), true},
      {"ancien QuickTime (wide)", octets(std::string("\0\0\0\x08wide\0\0\0\0mdat", 16)), true},
      {"JPEG", octets("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0"), false},
      {"texte", octets("ftyp isom is not a box"), false},
      {"boîte de taille impossible", octets(std::string("\0\0\0\x04moov\0\0\0\0", 12)), false},
      {"trop court",
       octets(std::string("\0\0\0\x18"
                          "ftyp",
                          8)),
       false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(est_video(c.tete), c.video);
  }
}

TEST(Json, LitCeQueFfprobeEcrit) {
  const auto v = lire_json(R"( {"a": [1, -2.5e1, "x\"\\\/\u00e9\ud83d\ude00", true, false, null],
                                "b": {"c": {}}, "d": []} )");
  ASSERT_TRUE(v);
  const ValeurJson* a = v->membre("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->elements.size(), 6u);
  EXPECT_EQ(a->elements[0].nombre, 1);
  EXPECT_EQ(a->elements[1].nombre, -25);
  EXPECT_EQ(a->elements[2].texte, "x\"\\/é\xF0\x9F\x98\x80");
  EXPECT_TRUE(a->elements[3].booleen);
  // false keeps the type booleen, so a false value can be told apart from null or from an absent
  // member.
  EXPECT_EQ(a->elements[4].type, ValeurJson::Type::booleen);
  EXPECT_FALSE(a->elements[4].booleen);
  EXPECT_EQ(a->elements[5].type, ValeurJson::Type::nul);
  ASSERT_NE(v->membre("b"), nullptr);
  // An empty object still has the type objet, with no members.
  EXPECT_EQ(v->membre("b")->membre("c")->type, ValeurJson::Type::objet);
  // membre returns nullptr for a missing name, so callers test the pointer instead of catching
  // anything.
  EXPECT_EQ(v->membre("absent"), nullptr);
}

TEST(Json, RefuseLeTexteMalForme) {
  // Nesting exactly k_profondeur_json_max deep is accepted and one level more is refused, so deep
  // input cannot recurse without bound.
  const std::string profond_ok =
      std::string(k_profondeur_json_max, '[') + std::string(k_profondeur_json_max, ']');
  const std::string trop_profond =
      std::string(k_profondeur_json_max + 1, '[') + std::string(k_profondeur_json_max + 1, ']');
  EXPECT_TRUE(lire_json(profond_ok));
  for (const std::string& texte :
       {std::string(""), std::string("{"), std::string("{\"a\":1,}"), std::string("[1 2]"),
        std::string("\"sans fin"), std::string("\"\\x\""), std::string("\"\\ud800\""),
        std::string("\"\\u12\""), std::string("01x"), std::string("-"), std::string("1."),
        std::string("tru"), std::string("{\"a\" 1}"), std::string("{} {}"),
        std::string("\"ligne\ncoupée\""), trop_profond}) {
    // The trace is cut to 40 characters so the deeply nested case does not flood the failure
    // output.
    SCOPED_TRACE(texte.substr(0, 40));
    EXPECT_FALSE(lire_json(texte));
  }
}

// The chosen video stream is the first one that is not an attached picture. Stream 0 is cover art
// and is skipped, and the later 8x8 H.264 stream is ignored. The display matrix's -90 gives a
// rotation of 90, so the displayed size swaps to 1080 x 1920. The format duration of 3.6 is
// preferred over the stream's 3.5. The first audio stream, index 3, is chosen over the six-channel
// PCM one.
TEST(Sonde, PremierFluxVideoEtSonRotationDureeEtSon) {
  const char* json = R"({"streams": [
      {"index": 0, "codec_type": "video", "codec_name": "mjpeg", "width": 600, "height": 600,
       "disposition": {"attached_pic": 1}},
      {"index": 1, "codec_type": "data", "codec_name": "bin_data"},
      {"index": 2, "codec_type": "video", "codec_name": "hevc", "pix_fmt": "yuv420p10le",
       "width": 1920, "height": 1080, "duration": "3.5",
       "side_data_list": [{"side_data_type": "Display Matrix", "rotation": -90}]},
      {"index": 3, "codec_type": "audio", "codec_name": "aac", "channels": 2},
      {"index": 4, "codec_type": "video", "codec_name": "h264", "width": 8, "height": 8},
      {"index": 5, "codec_type": "audio", "codec_name": "pcm_s16le", "channels": 6}],
    "format": {"duration": "3.600000"}})";
  const auto infos = lire_sonde("clip.mov", json);
  ASSERT_TRUE(infos) << infos.error();
  EXPECT_EQ(infos->index_video, 2);
  EXPECT_EQ(infos->codec, "hevc");
  EXPECT_EQ(infos->pix_fmt, "yuv420p10le");
  EXPECT_EQ(infos->rotation, 90);
  EXPECT_EQ(infos->largeur_affichee(), 1080);
  EXPECT_EQ(infos->hauteur_affichee(), 1920);
  EXPECT_DOUBLE_EQ(infos->duree, 3.6);
  EXPECT_TRUE(infos->son);
  EXPECT_EQ(infos->index_son, 3);
  EXPECT_EQ(infos->codec_son, "aac");
}

// The side-data rotation is negated and brought into 0..359: 90 gives 270, and both -90 and 180
// give the values shown, with -180.0 read as a decimal. The rotate tag keeps its sign, so -270
// normalises to 90. A tag that is not a number, or side data without a rotation, means 0.
TEST(Sonde, Rotations) {
  const struct {
    const char* flux;
    int rotation;
  } cas[] = {
      {R"("side_data_list": [{"rotation": 90}])", 270},
      {R"("side_data_list": [{"rotation": -90}])", 90},
      {R"("side_data_list": [{"rotation": 180}])", 180},
      {R"("side_data_list": [{"rotation": -180.0}])", 180},
      {R"("tags": {"rotate": "90"})", 90},
      {R"("tags": {"rotate": "-270"})", 90},
      {R"("tags": {"rotate": "n'importe"})", 0},
      {R"("side_data_list": [{"side_data_type": "autre"}])", 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.flux);
    const std::string json =
        std::string(R"({"streams": [{"codec_type": "video", "width": 4, "height": 2, )") + c.flux +
        "}]}";
    const auto infos = lire_sonde("v.mp4", json);
    ASSERT_TRUE(infos) << infos.error();
    EXPECT_EQ(infos->rotation, c.rotation);
  }
}

// A sample aspect ratio is kept only when it parses as two positive integers within range. Zero,
// 100:1, trailing text, a negative sign or an empty value all fall back to square pixels, 1:1.
TEST(Sonde, FormeDesPixels) {
  const struct {
    const char* sar;
    int num, den;
  } cas[] = {{"8:9", 8, 9},  {"1:1", 1, 1},  {"0:1", 1, 1}, {"100:1", 1, 1},
             {"4:3x", 1, 1}, {"-4:3", 1, 1}, {"", 1, 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sar);
    const std::string json =
        std::string(R"({"streams": [{"codec_type": "video", "width": 720, "height": 480, )") +
        R"("sample_aspect_ratio": ")" + c.sar + "\"}]}";
    const auto infos = lire_sonde("v.mp4", json);
    ASSERT_TRUE(infos) << infos.error();
    EXPECT_EQ(infos->sar_num, c.num);
    EXPECT_EQ(infos->sar_den, c.den);
  }
}

// Every refusal names the file in the same French prefix. Text that is not JSON, or JSON without
// streams, is unreadable. Audio alone means no video image. A zero width means the size is
// unknown. 20000 x 20000 is 400 megapixels, above the 120 limit.
TEST(Sonde, SansImageUtilisableEchoueEnNommantLeFichier) {
  const struct {
    const char* json;
    const char* raison;
  } cas[] = {
      {"pas du JSON", "fichier vidéo illisible ou endommagé"},
      {R"({"format": {}})", "fichier vidéo illisible ou endommagé"},
      {R"({"streams": [{"codec_type": "audio"}]})", "le fichier ne contient aucune image vidéo"},
      {R"({"streams": [{"codec_type": "video", "width": 0, "height": 10}]})",
       "taille de l'image inconnue"},
      {R"({"streams": [{"codec_type": "video", "width": 20000, "height": 20000}]})",
       "image trop grande (plus de 120 mégapixels)"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.json);
    const auto infos = lire_sonde("/album/clip.mp4", c.json);
    ASSERT_FALSE(infos);
    EXPECT_EQ(infos.error(),
              std::string("impossible de lire la vidéo « /album/clip.mp4 » : ") + c.raison);
  }
}

// The initialisers follow the field order shown in the other tests: video index, sound index,
// codec, pixel format, width, height, rotation, sound present, sound codec and channels. An
// optional trailing pair gives the pixel shape, as in 64:45, where 720 x 64/45 = 1024. Video is
// copied only when it is 8-bit yuv420p H.264 already within 1280, and sound only when it is AAC.
// Otherwise the longer displayed side is brought to at most 1280 and the size is made even, so 321
// x 241 becomes 320 x 240 and 8/9 turned 90 degrees becomes 480 x 640.
TEST(VersionWeb, CopieOuEncodageEtTaille) {
  const struct {
    const char* nom;
    InfosVideo infos;
    bool copie_video, copie_son;
    int largeur, hauteur;
  } cas[] = {
      {"H.264 AAC 1280",
       {0, 1, "h264", "yuv420p", 1280, 720, 0, true, "aac", 2, 2},
       true,
       true,
       1280,
       720},
      {"H.264 sans son, tourné",
       {0, -1, "h264", "yuv420p", 1280, 720, 90, false, "", 0, 2},
       true,
       false,
       720,
       1280},
      {"H.264 1080p",
       {0, 1, "h264", "yuv420p", 1920, 1080, 0, true, "aac", 2, 2},
       false,
       true,
       1280,
       720},
      {"H.264 10 bits",
       {0, 1, "h264", "yuv420p10le", 640, 480, 0, true, "aac", 2, 2},
       false,
       true,
       640,
       480},
      {"H.264, son PCM",
       {0, 1, "h264", "yuv420p", 640, 480, 0, true, "pcm_s16le", 2, 2},
       true,
       false,
       640,
       480},
      {"HEVC 4K portrait",
       {0, 1, "hevc", "yuv420p10le", 3840, 2160, 270, true, "aac", 2, 2},
       false,
       true,
       720,
       1280},
      {"HEVC petit, impair",
       {0, -1, "hevc", "yuv420p", 321, 241, 0, false, "", 0, 2},
       false,
       false,
       320,
       240},
      {"4:3 grand",
       {0, -1, "mpeg4", "yuv420p", 2000, 1500, 0, false, "", 0, 2},
       false,
       false,
       1280,
       960},
      {"PAL 16:9 anamorphosé",
       {0, -1, "mpeg2video", "yuv420p", 720, 576, 0, false, "", 0, 2, 64, 45},
       false,
       false,
       1024,
       576},
      {"anamorphosé et tourné",
       {0, -1, "mpeg4", "yuv420p", 720, 480, 90, false, "", 0, 2, 8, 9},
       false,
       false,
       480,
       640},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const PlanWeb p = plan_web(c.infos);
    EXPECT_EQ(p.copie_video, c.copie_video);
    EXPECT_EQ(p.copie_son, c.copie_son);
    EXPECT_EQ(p.largeur, c.largeur);
    EXPECT_EQ(p.hauteur, c.hauteur);
  }
}

// The name is prefixed with file: so that a leading dash or a colon cannot make ffmpeg read it as
// an option or a protocol. The maps use the probe's stream indices, 3 and 1. Six-channel PCM
// becomes stereo AAC at 128k. The output is written to the temporary path with faststart.
TEST(VersionWeb, ArgumentsDeFfmpeg) {
  InfosVideo infos{3, 1, "hevc", "yuv420p", 1920, 1080, 0, true, "pcm_s16le", 6, 2};
  const auto a = arguments_version_web(infos, plan_web(infos), "-i x:y.mov", "/s/.cresizer-1");
  const std::string tout = [&] {
    std::string t;
    for (const auto& x : a) t += x + " ";
    return t;
  }();
  // A name is never read as an option or a protocol.
  EXPECT_NE(tout.find("-f mov -i file:-i x:y.mov "), std::string::npos) << tout;
  EXPECT_NE(tout.find("-map 0:3 -map 0:1 -map_metadata -1"), std::string::npos) << tout;
  EXPECT_NE(tout.find("scale=1280:720"), std::string::npos) << tout;
  EXPECT_NE(tout.find("-c:v libx264"), std::string::npos) << tout;
  EXPECT_NE(tout.find("-c:a aac -b:a 128k -ac 2"), std::string::npos) << tout;
  EXPECT_NE(tout.find("-movflags +faststart -f mp4 -y file:/s/.cresizer-1 "), std::string::npos)
      << tout;
}

// The four colour tags are kept as given, with color_space stored as the matrix. Only HLG
// (arib-std-b67) and PQ (smpte2084) count as HDR, so bt2020-10 stays SDR. The value "unknown", a
// 33-character name and a number are all stored as empty.
TEST(Sonde, CouleursDuFluxEtHdr) {
  const std::string long_nom(33, 'a');
  const struct {
    const char* nom;
    std::string couleurs;
    std::string transfert, primaires, matrice, plage;
    bool hdr;
  } cas[] = {
      {"iPhone HLG",
       R"("color_range": "tv", "color_space": "bt2020nc", "color_transfer": "arib-std-b67",
          "color_primaries": "bt2020")",
       "arib-std-b67", "bt2020", "bt2020nc", "tv", true},
      {"HDR10 PQ", R"("color_transfer": "smpte2084", "color_primaries": "bt2020")", "smpte2084",
       "bt2020", "", "", true},
      {"SDR BT.709", R"("color_transfer": "bt709", "color_space": "bt709")", "bt709", "", "bt709",
       "", false},
      {"10 bits BT.2020 sans HDR", R"("color_transfer": "bt2020-10")", "bt2020-10", "", "", "",
       false},
      {"non étiqueté", "", "", "", "", "", false},
      {"inconnu", R"("color_transfer": "unknown", "color_range": "unknown")", "", "", "", "",
       false},
      {"nom trop long", R"("color_transfer": ")" + long_nom + "\"", "", "", "", "", false},
      {"pas un texte", R"("color_transfer": 16)", "", "", "", "", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::string json = R"({"streams": [{"codec_type": "video", "width": 4, "height": 2)";
    if (!c.couleurs.empty()) json += ", " + c.couleurs;
    json += "}]}";
    const auto infos = lire_sonde("v.mov", json);
    ASSERT_TRUE(infos) << infos.error();
    EXPECT_EQ(infos->transfert, c.transfert);
    EXPECT_EQ(infos->primaires, c.primaires);
    EXPECT_EQ(infos->matrice, c.matrice);
    EXPECT_EQ(infos->plage, c.plage);
    EXPECT_EQ(infos->hdr(), c.hdr);
  }
}

// Builds an HDR source tagged BT.2020 with the bt2020nc matrix and limited range, with stereo AAC
// sound, so that only the codec, size and transfer vary.
InfosVideo hdr(const char* codec, const char* pix_fmt, int largeur, int hauteur,
               const char* transfert) {
  InfosVideo i{0, 1, codec, pix_fmt, largeur, hauteur, 0, true, "aac", 2, 2};
  i.transfert = transfert;
  i.primaires = "bt2020";
  i.matrice = "bt2020nc";
  i.plage = "tv";
  return i;
}

// Each argument is followed by a space, so a search that ends with a space matches whole arguments
// only.
std::string joindre(const std::vector<std::string>& a) {
  std::string t;
  for (const auto& x : a) t += x + " ";
  return t;
}

// HDR video is always encoded, even a small 8-bit H.264 clip that would otherwise be copied, while
// its AAC sound is still copied and the output is tagged BT.709 throughout.
TEST(VersionWeb, HdrJamaisRecopieToujoursConvertiEnBt709) {
  const struct {
    const char* nom;
    InfosVideo infos;
    int largeur, hauteur;
  } cas[] = {
      {"HLG H.264 8 bits, petit", hdr("h264", "yuv420p", 640, 360, "arib-std-b67"), 640, 360},
      {"PQ HEVC 10 bits 4K", hdr("hevc", "yuv420p10le", 3840, 2160, "smpte2084"), 1280, 720},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const PlanWeb p = plan_web(c.infos);
    EXPECT_FALSE(p.copie_video);
    EXPECT_TRUE(p.copie_son);
    EXPECT_EQ(p.largeur, c.largeur);
    const std::string tout = joindre(arguments_version_web(c.infos, p, "a.mov", "b.mp4"));
    // Scaled in the source's samples, before the tone mapping's floating point.
    EXPECT_NE(tout.find("-vf scale=" + std::to_string(c.largeur) + ":" + std::to_string(c.hauteur) +
                        "," + filtre_vers_sdr(c.infos, SortieSdr::yuv420p) + ",setsar=1 "),
              std::string::npos)
        << tout;
    EXPECT_NE(tout.find("-color_primaries bt709 -color_trc bt709 -colorspace bt709 "),
              std::string::npos)
        << tout;
    EXPECT_NE(tout.find("-c:a copy"), std::string::npos) << tout;
  }
}

// The command lines of SDR clips, whatever their colour tags say, as they were before HDR
// was told apart.
TEST(VersionWeb, SdrGardeSesLignesDeCommande) {
  // The fixed opening of every web-version command: no stdin, progress on stdout, the mov demuxer,
  // the file: prefix, and the video and sound maps with all metadata and chapters dropped.
  const std::vector<std::string> debut{"-v",         "error",         "-nostdin",
                                       "-nostats",   "-progress",     "pipe:1",
                                       "-f",         "mov",           "-i",
                                       "file:a.mov", "-map",          "0:0",
                                       "-map",       "0:1",           "-map_metadata",
                                       "-1",         "-map_chapters", "-1"};
  const std::vector<std::string> fin{"-movflags", "+faststart", "-f", "mp4", "-y", "file:b.mp4"};
  // Each of these SDR transfers, including an untagged one and bt2020-10, must give exactly the
  // same command lines.
  for (const char* transfert : {"", "bt709", "smpte170m", "bt2020-10"}) {
    SCOPED_TRACE(transfert);
    // 1920 x 1080 HEVC is scaled to 1280 x 720 with square pixels and encoded by libx264 at crf
    // 23, with the frame rate capped at 60.
    InfosVideo encodee{0, 1, "hevc", "yuv420p", 1920, 1080, 0, true, "aac", 2, 2};
    encodee.transfert = transfert;
    std::vector<std::string> attendu = debut;
    attendu.insert(attendu.end(),
                   {"-vf", "scale=1280:720,setsar=1", "-c:v", "libx264", "-preset", "veryfast",
                    "-crf", "23", "-pix_fmt", "yuv420p", "-fpsmax", "60", "-c:a", "copy"});
    attendu.insert(attendu.end(), fin.begin(), fin.end());
    EXPECT_EQ(arguments_version_web(encodee, plan_web(encodee), "a.mov", "b.mp4"), attendu);

    // A 1280 x 720 H.264 source is copied with no filter at all.
    InfosVideo copiee = encodee;
    copiee.codec = "h264";
    copiee.largeur = 1280;
    copiee.hauteur = 720;
    attendu = debut;
    attendu.insert(attendu.end(), {"-c:v", "copy", "-c:a", "copy"});
    attendu.insert(attendu.end(), fin.begin(), fin.end());
    EXPECT_EQ(arguments_version_web(copiee, plan_web(copiee), "a.mov", "b.mp4"), attendu);

    InfosVideo anamorphosee{0, -1, "mpeg4", "yuv420p", 720, 480, 0, false, "", 0, 2, 8, 9};
    anamorphosee.transfert = transfert;
    // The seek to 1.000 is placed before the input, and a single frame is sent to the pipe as
    // rgb24 PPM.
    const std::vector<std::string> debut_affiche{
        "-v", "error",      "-nostdin", "-ss", "1.000",     "-f", "mov",
        "-i", "file:a.mov", "-map",     "0:0", "-frames:v", "1"};
    const std::vector<std::string> fin_affiche{"-f",       "image2pipe", "-c:v",  "ppm",
                                               "-pix_fmt", "rgb24",      "pipe:1"};
    attendu = debut_affiche;
    attendu.insert(attendu.end(), fin_affiche.begin(), fin_affiche.end());
    // A square-pixel SDR poster gets no -vf, and the anamorphic 720 x 480 source at 8/9 is scaled
    // to 640 x 480.
    EXPECT_EQ(arguments_affiche("a.mov", encodee, 1), attendu);
    attendu = debut_affiche;
    attendu.insert(attendu.end(), {"-vf", "scale=640:480,setsar=1"});
    attendu.insert(attendu.end(), fin_affiche.begin(), fin_affiche.end());
    EXPECT_EQ(arguments_affiche("a.mov", anamorphosee, 1), attendu);
  }
}

// The HDR poster uses the RGB form of the same tone mapping that the video uses.
TEST(Affiche, HdrPasseParLaMemeConversionQueLaVideoEnRgb) {
  InfosVideo infos = hdr("hevc", "yuv420p10le", 1920, 1080, "arib-std-b67");
  const std::string rgb = filtre_vers_sdr(infos, SortieSdr::rgb);
  EXPECT_NE(joindre(arguments_affiche("a.mov", infos, 1)).find("-vf " + rgb + ",setsar=1 "),
            std::string::npos);
  // Square pixels are made after the tone mapping: 1080 x 4/3 is 1440 but 1079 x 8/9 is odd.
  infos.sar_num = 8;
  infos.sar_den = 9;
  // 2159 x 8/9 is about 1919.1, and the poster keeps the odd width 1919.
  infos.largeur = 2159;
  EXPECT_NE(joindre(arguments_affiche("a.mov", infos, 1))
                .find("-vf " + rgb + ",scale=1919:1080,setsar=1 "),
            std::string::npos);
}

// Only known tag names reach zscale; anything else falls back to bt2020, bt2020nc and tv, the same
// defaults an untagged PQ source gets. That keeps the chain at five filters, ending in
// limited-range yuv420p for the video or full-range planar RGB for the poster.
TEST(ConversionHdr, SeulsDesNomsConnusEntrentDansLesFiltres) {
  const struct {
    const char* nom;
    const char* transfert;
    const char* primaires;
    const char* matrice;
    const char* plage;
    const char* entree;  // what the first filter is told of the source
  } cas[] = {
      {"HLG BT.2020", "arib-std-b67", "bt2020", "bt2020nc", "tv",
       "zscale=tin=arib-std-b67:pin=bt2020:min=bt2020nc:rin=tv:"},
      {"PQ P3 pleine plage", "smpte2084", "smpte432", "bt709", "pc",
       "zscale=tin=smpte2084:pin=smpte432:min=bt709:rin=pc:"},
      {"PQ non étiqueté", "smpte2084", "", "", "",
       "zscale=tin=smpte2084:pin=bt2020:min=bt2020nc:rin=tv:"},
      // A crafted file's tags must not add filters (movie= reads any file).
      {"noms hostiles", "smpte2084", "bt2020,movie=/etc/passwd", "bt709:t=linear", "tv[x]",
       "zscale=tin=smpte2084:pin=bt2020:min=bt2020nc:rin=tv:"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    InfosVideo infos{0, -1, "hevc", "yuv420p10le", 64, 64, 0, false, "", 0, 1};
    infos.transfert = c.transfert;
    infos.primaires = c.primaires;
    infos.matrice = c.matrice;
    infos.plage = c.plage;
    const std::string f = filtre_vers_sdr(infos, SortieSdr::yuv420p);
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(f.rfind(c.entree, 0), 0u) << f;
    EXPECT_EQ(f.find("movie"), std::string::npos);
    EXPECT_EQ(std::count(f.begin(), f.end(), ','), 4) << f;  // five filters, none added
    EXPECT_TRUE(f.ends_with(",zscale=t=bt709:m=bt709:r=tv,format=yuv420p")) << f;
    const std::string rgb = filtre_vers_sdr(infos, SortieSdr::rgb);
    EXPECT_EQ(rgb.rfind(c.entree, 0), 0u) << rgb;
    EXPECT_TRUE(rgb.ends_with(",zscale=t=bt709:r=pc,format=gbrp")) << rgb;
  }
}

// Poster times are 1, 0.5, 2 and then 0, keeping only those before the duration: 1.5 drops 2, and
// 0.2 keeps only 0. A duration of 0 keeps all four.
TEST(Affiche, InstantsEssayesDansLaDuree) {
  EXPECT_EQ(instants_affiche(10), (std::vector<double>{1, 0.5, 2, 0}));
  EXPECT_EQ(instants_affiche(1.5), (std::vector<double>{1, 0.5, 0}));
  EXPECT_EQ(instants_affiche(0.2), (std::vector<double>{0}));
  EXPECT_EQ(instants_affiche(0), (std::vector<double>{1, 0.5, 2, 0}));
}

// A uniform three-channel plane in which every byte is v.
Plan uni(int l, int h, std::uint8_t v) {
  Plan p(l, h, 3);
  std::fill(p.octets.begin(), p.octets.end(), v);
  return p;
}

// Plain black, plain white, and dark stripes of 40 over 5 all count as empty, while a horizontal
// gradient does not.
TEST(Affiche, ImageNoireOuUnieRefusee) {
  Plan degrade(64, 48, 3);
  for (int y = 0; y < 48; ++y) {
    // Each byte takes its position within the row, 0..191, so the picture varies across its width.
    for (int x = 0; x < 64 * 3; ++x) degrade.ligne(y)[x] = static_cast<std::uint8_t>(x);
  }
  Plan sombre_detail = uni(64, 48, 5);
  for (int y = 0; y < 48; y += 2) std::fill_n(sombre_detail.ligne(y), 64 * 3, 40);
  EXPECT_TRUE(image_vide(mesurer_luminosite(uni(64, 48, 0))));
  EXPECT_TRUE(image_vide(mesurer_luminosite(uni(64, 48, 255))));
  EXPECT_TRUE(image_vide(mesurer_luminosite(sombre_detail)));
  EXPECT_FALSE(image_vide(mesurer_luminosite(degrade)));
}

// A comment line in the header is skipped, and 3 x 2 x 3 gives 18 data bytes, the last of which is
// 17 x 10 = 170. Refused: a byte missing, P5 greyscale, 16-bit samples, 20000 x 20000, zero width,
// and a truncated header.
TEST(Affiche, LirePpm) {
  std::string ppm = "P6\n# commentaire\n3 2\n255\n";
  for (int i = 0; i < 18; ++i) ppm += static_cast<char>(i * 10);
  const auto p = lire_ppm(octets(ppm));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->largeur, 3);
  EXPECT_EQ(p->hauteur, 2);
  EXPECT_EQ(p->octets[17], 170);
  for (const std::string& mauvais :
       {ppm.substr(0, ppm.size() - 1), std::string("P5\n3 2\n255\n") + std::string(6, 'x'),
        std::string("P6\n3 2\n65535\n") + std::string(36, 'x'),
        std::string("P6\n20000 20000\n255\n"), std::string("P6\n0 2\n255\n"),
        std::string("P6\n3")}) {
    EXPECT_FALSE(lire_ppm(octets(mauvais)));
  }
}

// It is checked on a grey 160 x 120 plane with one channel and with three: a white triangle at the
// centre inside a darkened disc, with the corners and the bottom row left at 128.
TEST(MarqueLecture, TriangleBlancDansUnDisqueSombreAuCentre) {
  for (int canaux : {1, 3}) {
    SCOPED_TRACE(canaux);
    Plan p(160, 120, canaux);
    std::fill(p.octets.begin(), p.octets.end(), 128);
    dessiner_marque_lecture(p);
    auto px = [&](int x, int y) { return p.ligne(y)[x * canaux]; };
    EXPECT_GE(px(80, 60), 240);  // the triangle
    EXPECT_LE(px(80, 44), 80);   // the disc above the triangle
    EXPECT_EQ(px(5, 5), 128);    // the picture around is untouched
    EXPECT_EQ(px(80, 100), 128);
    // Antialiased: the edges are pixels between the flat values of the picture, the disc
    // and the triangle, on the disc's whole outline (about 2 pi r = 150 pixels) at least.
    int intermediaires = 0;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 160; ++x) {
        const int v = px(x, y);
        // The values 128 and 64 are counted as flat, along with the triangle's own value, so only
        // blended edge pixels are counted.
        if (v != 128 && v != 64 && v < px(80, 60)) ++intermediaires;
      }
    }
    EXPECT_GE(intermediaires, 150);
  }
}

}  // namespace
}  // namespace cresizer
