// What a generation run tells whoever started it: the message line, the progress, warnings
// and the end. The window forwards these to its controls through queued signals;
// galerion-cli prints them. Calls come from the thread that runs the generation.
#pragma once

#include <string>
#include <vector>

namespace galerion {

// A photo whose images could not be made, with the resizer's reason.
struct EchecImage {
  std::string photo;   // source path
  std::string raison;  // French, from the resizer
};

struct Bilan {
  bool reussi = false;             // every page and image was written
  std::string message;             // the final message line
  std::vector<EchecImage> echecs;  // photos the resizer could not make
  std::vector<std::string> avertissements;
};

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void message(const std::string& texte) = 0;  // the message line (Label1)
  virtual void progression(long fait, long total) = 0;
  virtual void avertissement(const std::string& texte) = 0;
  virtual void fin(const Bilan& bilan) = 0;
};

}  // namespace galerion
