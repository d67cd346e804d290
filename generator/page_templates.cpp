#include "generator/page_templates.h"

namespace galerion {

const PageTemplates& page_templates() {
  static const PageTemplates fragments;
  return fragments;
}

}  // namespace galerion
