// The font groups a document holds, spelled out byte for byte, so that tests
// state expected output without asking the engine how it spells them.
#ifndef ACIP_TESTS_SUPPORT_FONTGROUPS_H_
#define ACIP_TESTS_SUPPORT_FONTGROUPS_H_

#include <string>

inline const std::string kGeneva = "}{\\f3\\fs24 ";
inline const std::string kGenevaSmall = "}{\\f3\\fs20 ";
inline const std::string kTib = "}{\\f42\\fs48 ";
inline const std::string kTibSmall = "}{\\f42\\fs36 ";
inline const std::string kMantra = "}{\\f44\\fs48 ";
inline const std::string kMantraSmall = "}{\\f44\\fs36 ";
inline const std::string kExt = "}{\\f46\\fs48 ";
inline const std::string kExtSmall = "}{\\f46\\fs36 ";

#endif  // ACIP_TESTS_SUPPORT_FONTGROUPS_H_
