// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed HTML and PHP fragments from which every generated page is assembled. Writers
// join them with the run's values by plain concatenation; blanks inside them count, so the
// texts are kept byte for byte. Fragments are ASCII; accented words are HTML entities.
// Every page declares UTF-8, the encoding the site is written in, names Galerion as its
// generator, and has the album title in its <title>, which the writers put between a
// fragment ending in <title> and the next.
#pragma once

#include <string>

namespace galerion {

// The software author's contact addresses that the optional footer of the start page links
// to: set when the program is built (GALERION_AUTEUR_EMAIL, GALERION_AUTEUR_SITE), empty
// otherwise, and then the footer is left out.
extern const char* const k_auteur_email;
extern const char* const k_auteur_site;
bool liens_auteur_disponibles();

// One fragment a line, as it is written into the pages.
// clang-format off
struct PageTemplates {
  // Frameless thumbnail pages and the start page.
  const std::string entete_page = R"~(<html><head><meta charset="utf-8"><meta name="generator" content="Galerion"><title>)~";
  const std::string corps_page_fond = R"~(</title></head><body background="back.gif"  bgcolor="#)~";
  const std::string corps_page = R"~(</title></head><body bgcolor="#)~";
  const std::string corps_page_fin = R"~("><center>)~";
  const std::string centre_ouvre = R"~(<center>)~";
  const std::string centre_ferme = R"~(</center>)~";
  const std::string tableau_ouvre = R"~(<p><br> <table BORDER COLS=4 WIDTH="100%" ><tr>)~";
  const std::string cellule_lien = R"~( <td ALIGN=CENTER>  <center><a href="jpeg/)~";
  const std::string cellule_image = R"~( "><img SRC=" )~";
  const std::string cellule_image_fin = R"~("  ></a>  <br>)~";
  const std::string cellule_fin = R"~( &nbsp;</center></td> )~";
  const std::string ligne_ferme = R"~(</tr>   )~";
  const std::string ligne_ouvre = R"~(<tr>   )~";
  const std::string tableau_ferme = R"~(</table>)~";
  const std::string cellule_vide = R"~(<td><center>&nbsp;</center></td>)~";
  const std::string nav_precedente = R"~(<center><p>&nbsp;<a href=" )~";
  const std::string nav_precedente_fin = R"~(">page pr&eacute;c&eacute;dente</a>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; <a href="page00.html">retour page de d&eacute;but</a>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;    )~";
  const std::string nav_suivante = R"~(<a href=" )~";
  const std::string nav_suivante_fin = R"~( ">page_suivante</a></center>)~";
  const std::string nav_debut = R"~(<center> &nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; <a href="page00.html">retour page de d&eacute;but</a>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;    )~";
  const std::string nav_fin = R"~( </center>)~";
  const std::string fin_page = R"~(</body></html>)~";
  const std::string titre_album_defaut = R"~(<center><p>&nbsp;<font size=+3>Album photo</font></center>)~";
  const std::string titre_album_ouvre = R"~(<center><p>&nbsp;<font size=+4><font color=)~";
  const std::string chevron = R"~(>)~";
  const std::string titre_album_ferme = R"~(<font size=-3></font></font></font></center>)~";
  const std::string lien_cellule = R"~( <td><center><a href="  )~";
  const std::string lien_cellule_milieu = R"~( ">)~";
  const std::string lien_cellule_fin = R"~( </a></center></td>)~";
  const std::string pied_ouvre = R"~(<center>)~";
  const std::string pied_diaporama = R"~(<p><a href="diaporama.html">Voir le diaporama</a>)~";
  const std::string pied_retour_index = std::string(R"~(<p><a href="../index.html">retour page index</a>)~");
  const std::string pied_email = std::string(R"~(<p>mon email : <a href="mailto:)~") + k_auteur_email + R"~(">)~" + k_auteur_email + R"~(</a>)~";
  const std::string pied_site = std::string(R"~(<p>N'oubliez pas de visiter <br><a href="http://)~") + k_auteur_site + R"~(/index.html">mon site web</a>)~";
  const std::string pied_portail = std::string(R"~(<br>et de laisser un petit message sur mon livre d'or !<p>et d'utiliser mon portail comme page d'accueil internet<br><a href="http://)~") + k_auteur_site + R"~(/portail/portail.html">mon portail</a>)~";
  const std::string fin_page_pied = R"~(</center><p><br></body></html>)~";

  // Title banner frame1.html.
  const std::string bandeau_entete = R"~(<!doctype html public "-//w3c//dtd html 4.0 transitional//en"><html><head>   <meta http-equiv="Content-Type" content="text/html; charset=utf-8">   <meta name="generator" content="Galerion">   <title>)~";
  const std::string bandeau_entete_fin = R"~(</title> )~";
  const std::string bandeau_corps_fond = R"~(        </head><body background="back.gif"  bgcolor="#)~";
  const std::string bandeau_corps = R"~( </head><body  bgcolor="#)~";
  const std::string bandeau_table = R"~("><table border="0" cellpadding="0" cellspacing="0" style="border-collapse: collapse" bordercolor="#111111" width="100%" id="AutoNumber1">  <tr>    <td width="15%">)~";
  const std::string bandeau_retour_index = R"~( <p align="center"><a href="../index.html"target="_top">retour page Index</a></td>)~";
  const std::string bandeau_titre_taille = R"~(<td width="75%">    <p align="center"><b><font size=")~";
  const std::string fin_attribut = R"~(" > )~";
  const std::string titre_couleur_ouvre = R"~(<center><p>&nbsp;<font color=#)~";
  const std::string bandeau_titre_ferme = R"~(</font></b></td>)~";
  const std::string bandeau_diaporama = R"~(    <td width="10%"><p align="center"><a href="diaporama.html" target="_top">Voir le diaporama</a></td>)~";
  const std::string bandeau_fin = R"~(    <td width="0%">&nbsp;</td>  </tr></table></body></html>)~";

  // Choice frames.
  const std::string choix_entete = R"~(<html><head><meta http-equiv="Content-Type"content="text/html; charset=utf-8"><meta name="generator" content="Galerion"><title>)~";
  const std::string choix_entete_fin = R"~(</title><base target="present"></head>)~";
  const std::string choix_corps_fond = R"~(<body background="back.gif"  bgcolor="#)~";
  const std::string choix_corps = R"~(<body  bgcolor="#)~";
  const std::string choix_table = R"~("><table border="0" cellpadding="0" cellspacing="0" width="175" style="border-collapse: collapse" bordercolor="#111111">)~";
  const std::string choix_lien = R"~(    <tr>        <td width="177"><center><a target="frame2"  href="jpeg/)~";
  const std::string choix_image = R"~(">        <img border="2" src=")~";
  const std::string choix_image_fin = R"~(" hspace="2" vspace="2"  ></a></td>    </tr>)~";
  const std::string choix_fin = R"~(    </table></body></html>)~";

  // Photo pages.
  const std::string photo_entete = R"~(<html><head><meta charset="utf-8"><meta name="generator" content="Galerion"><title>)~";
  const std::string photo_entete_fin = R"~(</title></head>)~";
  const std::string photo_corps_fond = R"~(<body background="../back.gif"  bgcolor="#)~";
  const std::string photo_corps = R"~(<body   bgcolor="#)~";
  const std::string photo_corps_fin = R"~("><center>)~";
  const std::string photo_bandeau = R"~(<table border="0" cellpadding="2" cellspacing="0" style="border-collapse: collapse" bordercolor="#111111" width="640" id="AutoNumber1" height="60">  <tr>    <td width="22%">)~";
  const std::string photo_bandeau_titre = R"~(</td>    <td width="63%"> <font color="#)~";
  const std::string photo_bandeau_taille = R"~("<p align="center"><b><font size="5">)~";
  const std::string photo_bandeau_date = R"~(</font></td>    <td width="15%">    <p align="right">)~";
  const std::string photo_bandeau_fin = R"~(</td>  </tr></table>)~";
  const std::string photo_image = R"~(<p><img SRC=")~";
  const std::string photo_image_fin = R"~( "  ><br>)~";
  const std::string photo_commentaire_ouvre = R"~(<br>  </center><div align="center">  <center>  <table border="0" cellpadding="0" cellspacing="0" style="border-collapse: collapse" bordercolor="#111111" width="640" "id="AutoNumber2">    <tr>      <td width="100%">      <p align="justify"><font size="4">)~";
  const std::string photo_commentaire_ferme = R"~(</font></td>    </tr>  </table>)~";
  const std::string photo_fin = R"~(</center></body></html>)~";

  // Frame page framep.html.
  const std::string cadre_entete = R"~(<html>    <head><meta charset="utf-8">    <meta name="generator" content="Galerion">    <title>)~";
  const std::string cadre_cadres = R"~(</title> <frameset cols="192,*"  frameborder="no" framespacing="0" border="0" >    <frame name="choix" src="framec00.html" scrolling="auto"  marginwidth="0" marginheight="0" target="framep"  > <frame name= "frame2" src="jpeg/)~";
  const std::string cadre_fin = R"~(" scrolling="auto" marginwidth="10" marginheight="10"  ></frameset>    </head>    <body>    </body> </html>)~";

  // PHP slideshow diaporama.php.
  // The slideshow fragments are mended for a current PHP: the image number is validated,
  // missing lines give empty texts, texts are printed escaped, the script's own name comes
  // from SCRIPT_NAME (PHP_SELF carries whatever path the visitor appends), and the page is
  // served in the UTF-8 of its data files. liste.dat holds URL-encoded names: as they stand
  // in the image addresses, decoded where the name is shown.
  const std::string diapo_php_entete = R"~(<?php header('Content-Type: text/html; charset=utf-8'); $liste=array();if (file_exists("liste.dat")) {    $liste=file("liste.dat");  }?><?php $liste2=array() ;if (file_exists("titre.dat")){  $liste2=file("titre.dat");  }$img=$liste;$tit=$liste2;  $n=count($img); $id=filter_var($_GET['id'] ?? '', FILTER_VALIDATE_INT); if ($id===false || $id<0 || $id>=$n) $id=0; if ($n==0) { $img2=''; $img=''; } else { $img2=trim($img[($id+1)%$n]); $img=trim($img[$id]); } $tit=isset($tit[$id+1]) ? trim($tit[$id+1]) : ''; $nom=htmlspecialchars(rawurldecode($img), ENT_COMPAT, 'UTF-8'); $img=htmlspecialchars($img, ENT_COMPAT, 'UTF-8', false); $img2=htmlspecialchars($img2, ENT_COMPAT, 'UTF-8', false); $tit=htmlspecialchars($tit, ENT_COMPAT, 'UTF-8', false); $moi=htmlspecialchars(basename($_SERVER["SCRIPT_NAME"]), ENT_COMPAT, 'UTF-8'); ?>   <head>  <meta http-equiv="Content-Type" content="text/html; charset=utf-8"/> <meta http-equiv="Content-Style-Type" content="text/css"/> <meta name="generator" content="Galerion"><meta http-equiv="refresh" content=")~";
  const std::string diapo_php_style = R"~(;URL=<?php echo $moi.'?id='.($id+1)?>" /> <title>)~";
  const std::string diapo_php_style_fin = R"~(</title> <style type="text/css"> body {       margin:0;          padding:0;          text-align: center;           height: 100%;         min-height:100%;       }    .hide {     display : none;  }     img {         border:0;         margin:0;     } </style> </head>)~";
  const std::string diapo_php_titre = R"~(<b><font size="5"> <div id="global"><?php  echo '  <a href="'.$moi.'?id='.($id+1).'">         <img src="jpeg/'.$img.'" />     </a> <br>"' .$tit.  '")~";
  const std::string diapo_php_nom = R"~(<b><font size="5"> <div id="global"><?php  echo '  <a href="'.$moi.'?id='.($id+1).'">         <img src="jpeg/'.$img.'" />     </a> <br>"' .$nom.  '")~";
  const std::string diapo_php_fin = R"~(      <div class="hide"><img src="jpeg/'.$img2.'" alt="" /></div>'; ?> </div> </body> </html> )~";

  // Page tour.html.
  const std::string tour_entete = R"~(<html><head><meta name="generator" content="Galerion"><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><title>)~";
  const std::string tour_entete_fin = R"~(</title></head>)~";
  const std::string tour_corps_fond = R"~(<body background="back.gif" bgcolor= "#)~";
  const std::string tour_corps = R"~(<body  bgcolor= "#)~";
  const std::string tour_fin = R"~("></body></html>)~";

  // The framesets index.html (title banner above, the frame page below) and diaporama.html
  // (the PHP slideshow between margins of tour.html).
  const std::string jeu_cadres_entete = R"~(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Frameset//EN" "http://www.w3.org/TR/html4/frameset.dtd"><html lang="fr"><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8"><meta name="generator" content="Galerion"><title>)~";
  const std::string index_cadres = R"~(</title></head><frameset rows="100,*" frameborder="0" border="0" framespacing="0"><frame name="bandeau" src="frame1.html" scrolling="no" noresize marginwidth="0" marginheight="0"><frame name="framep" src="framep.html" scrolling="auto" marginwidth="0" marginheight="0"><noframes><body><p>Votre navigateur n'affiche pas les cadres.</p><p><a href="framep.html">Voir les photos de l'album</a></p></body></noframes></frameset></html>)~";
  const std::string diaporama_cadres = R"~(</title></head><frameset cols="*,680,*" frameborder="0" border="0" framespacing="0"><frame name="gauche" src="tour.html" scrolling="no" noresize><frameset rows="20,*" frameborder="0" border="0" framespacing="0"><frame name="haut" src="tour.html" scrolling="no" noresize><frame name="diaporama" src="diaporama.php" scrolling="auto" marginwidth="0" marginheight="0"></frameset><frame name="droite" src="tour.html" scrolling="no" noresize><noframes><body><p>Votre navigateur n'affiche pas les cadres.</p><p><a href="diaporama.php">Voir le diaporama</a></p></body></noframes></frameset></html>)~";
};
// clang-format on

// The set, built once and read-only afterwards.
const PageTemplates& page_templates();

}  // namespace galerion
