// The empty list base of the converter; nothing of it is used.
#ifndef ACIP_TOOLKIT_TLIST_H_
#define ACIP_TOOLKIT_TLIST_H_

class TList {
 public:
  virtual ~TList() = default;
};

#endif  // ACIP_TOOLKIT_TLIST_H_
