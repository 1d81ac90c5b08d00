/*
 * Builds the static tables that lead a message or command to a member function of the class that
 * owns the table. BEGIN_MESSAGE_MAP and END_MESSAGE_MAP define one table per class, tied to the
 * base class's table by a function pointer, and the ON_ macros between them add the rows. A row
 * holds a kind, a code or name, an id range and a small function, which takes the handler's
 * arguments out of a CMessageCall and stores an answer in c_.result where there is one. The class
 * body needs OSTRA_DECLARE_MESSAGE_MAP for this to compile.
 */
#pragma once
// Message map macros. A handler is named as a pointer to member (&CMyView::OnSize); the entry
// unpacks the message parameters into the handler's own arguments. Example:
//
//   BEGIN_MESSAGE_MAP(CMyFrame, Ostra::CFrameWindow)
//       ON_WM_SIZE()
//       ON_COMMAND(40010, &CMyFrame::OnAbout)
//       ON_COMMAND_RANGE(40170, 40185, &CMyFrame::OnRecentFile)
//       ON_UPDATE_COMMAND_UI(40165, &CMyFrame::OnUpdateStatusBar)
//       ON_REGISTERED_MESSAGE("WMF_UPDATEACTIVE", &CMyFrame::OnUpdateActive)
//   END_MESSAGE_MAP()
#include "ostra/CCmdTarget.h"
#include "ostra/CCmdUI.h"

namespace Ostra {
class CDC;
class CWindow;
namespace MapDetail {
// Turns a handle carried as an integer into the window pointer a handler takes. Rows that find the
// handle in lParam cast it to WPARAM first.
CWindow* WindowFromHandle(WPARAM handle);
CDC* CallDC(const CMessageCall& call);
} // namespace MapDetail
} // namespace Ostra

// Ends in `private:`, so members declared after it are private until the next access label.
// GetMessageMap is virtual and gives the map of the object's real class; GetThisMessageMap is
// static, so a derived class's map can refer to it without an object.
#define OSTRA_DECLARE_MESSAGE_MAP() \
public: \
    const ::Ostra::CMessageMap* GetMessageMap() const override; \
    static const ::Ostra::CMessageMap* GetThisMessageMap(); \
private:

// Leaves the function and its array open for the rows; END_MESSAGE_MAP closes both. The rows thus
// stand inside a static member function of the class, which lets them name its private handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const ::Ostra::CMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::Ostra::CMessageMap* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass [[maybe_unused]] = baseClass; \
        static const ::Ostra::CMessageMapEntry entries[] = {

// The End row marks where the table stops, as the map is given no row count. The base is stored as
// a function to call, not as a finished map, so this map can be built before the base's exists.
#define END_MESSAGE_MAP() \
            {::Ostra::TMapEntryKind::End, 0, nullptr, 0, 0, nullptr} \
        }; \
        static const ::Ostra::CMessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map; \
    }

// The lambda captures nothing: what it needs comes through its two arguments. The static_cast is
// unchecked, so a row may only run on an object of the class that owns the map. A comma in `body`
// must stand within parentheses, or the preprocessor takes it for a second argument.
#define OSTRA_THUNK(body) \
    [](::Ostra::CCmdTarget* target_, ::Ostra::CMessageCall& c_) { \
        ThisClass* self_ = static_cast<ThisClass*>(target_); \
        (void)self_; (void)c_; \
        body; \
    }

// Window messages with the raw parameters: LRESULT OnXxx(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    {::Ostra::TMapEntryKind::Message, (message), nullptr, 0, 0, \
     OSTRA_THUNK(c_.result = (self_->*(memberFxn))(c_.wParam, c_.lParam))},

// Registered messages by name: LRESULT OnXxx(WPARAM, LPARAM).
#define ON_REGISTERED_MESSAGE(name, memberFxn) \
    {::Ostra::TMapEntryKind::Registered, 0, (name), 0, 0, \
     OSTRA_THUNK(c_.result = (self_->*(memberFxn))(c_.wParam, c_.lParam))},

// Commands: void OnXxx(); ranges: void OnXxx(UINT id).
#define ON_COMMAND(id, memberFxn) \
    {::Ostra::TMapEntryKind::Command, 0, nullptr, (id), (id), OSTRA_THUNK((self_->*(memberFxn))())},
// Both ends belong to the range, as ON_COMMAND is the same row with its id as first and last:
// 40170 to 40185 covers 16 commands.
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn) \
    {::Ostra::TMapEntryKind::Command, 0, nullptr, (idFirst), (idLast), OSTRA_THUNK((self_->*(memberFxn))(c_.id))},

// Update-UI: void OnUpdateXxx(Ostra::CCmdUI*).
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {::Ostra::TMapEntryKind::UpdateUI, 0, nullptr, (id), (id), \
     OSTRA_THUNK((self_->*(memberFxn))(static_cast<::Ostra::CCmdUI*>(c_.extra)))},
// The handler is not given the id as a separate argument; it has to learn from the CCmdUI which
// command of the range is meant.
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn) \
    {::Ostra::TMapEntryKind::UpdateUI, 0, nullptr, (idFirst), (idLast), \
     OSTRA_THUNK((self_->*(memberFxn))(static_cast<::Ostra::CCmdUI*>(c_.extra)))},

// Control notifications through WM_COMMAND: void OnXxx(); ranges: void OnXxx(UINT id).
#define ON_CONTROL(code, id, memberFxn) \
    {::Ostra::TMapEntryKind::Command, (code), nullptr, (id), (id), OSTRA_THUNK((self_->*(memberFxn))())},
#define ON_CONTROL_RANGE(code, idFirst, idLast, memberFxn) \
    {::Ostra::TMapEntryKind::Command, (code), nullptr, (idFirst), (idLast), OSTRA_THUNK((self_->*(memberFxn))(c_.id))},
// BN_CLICKED is 0, the code ON_COMMAND stores as well, so this makes the same row as ON_COMMAND.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// CBN_SELCHANGE and LBN_SELCHANGE are both 1, so a combo box and a list box are told apart by
// their ids alone.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// WM_NOTIFY: void OnXxx(NMHDR*, LRESULT*); ranges: void OnXxx(UINT id, NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
    {::Ostra::TMapEntryKind::Notify, (code), nullptr, (id), (id), \
     OSTRA_THUNK((self_->*(memberFxn))(static_cast<::Ostra::NMHDR*>(c_.extra), &c_.result))},
// The handler answers through its last argument, which points at c_.result; if it writes nothing
// there, the result stays as it was before the call.
#define ON_NOTIFY_RANGE(code, idFirst, idLast, memberFxn) \
    {::Ostra::TMapEntryKind::Notify, (code), nullptr, (idFirst), (idLast), \
     OSTRA_THUNK((self_->*(memberFxn))(c_.id, static_cast<::Ostra::NMHDR*>(c_.extra), &c_.result))},

// Native window messages, unpacked as the handlers of CWindow take them.
#define OSTRA_ON_WM(message, body) {::Ostra::TMapEntryKind::Message, (message), nullptr, 0, 0, OSTRA_THUNK(body)},
#define ON_WM_CREATE() OSTRA_ON_WM(WM_CREATE, \
    c_.result = self_->OnCreate(reinterpret_cast<::Ostra::LPCREATESTRUCT>(c_.lParam)))
#define ON_WM_DESTROY() OSTRA_ON_WM(WM_DESTROY, self_->OnDestroy())
#define ON_WM_CLOSE() OSTRA_ON_WM(WM_CLOSE, self_->OnClose())
#define ON_WM_PAINT() OSTRA_ON_WM(WM_PAINT, self_->OnPaint())
#define ON_WM_ERASEBKGND() OSTRA_ON_WM(WM_ERASEBKGND, \
    c_.result = self_->OnEraseBkgnd(::Ostra::MapDetail::CallDC(c_)))
// Sizes are read unsigned, positions in ON_WM_MOVE signed: the word 0xFFF6 is a width of 65526
// here and x = -10 there.
#define ON_WM_SIZE() OSTRA_ON_WM(WM_SIZE, \
    self_->OnSize(static_cast<::Ostra::UINT>(c_.wParam), ::Ostra::LOWORD(c_.lParam), ::Ostra::HIWORD(c_.lParam)))
#define ON_WM_MOVE() OSTRA_ON_WM(WM_MOVE, \
    self_->OnMove(::Ostra::GET_X_LPARAM(c_.lParam), ::Ostra::GET_Y_LPARAM(c_.lParam)))
#define ON_WM_SHOWWINDOW() OSTRA_ON_WM(WM_SHOWWINDOW, \
    self_->OnShowWindow(c_.wParam != 0, static_cast<::Ostra::UINT>(c_.lParam)))
#define ON_WM_SETFOCUS() OSTRA_ON_WM(WM_SETFOCUS, self_->OnSetFocus(::Ostra::MapDetail::WindowFromHandle(c_.wParam)))
#define ON_WM_KILLFOCUS() OSTRA_ON_WM(WM_KILLFOCUS, self_->OnKillFocus(::Ostra::MapDetail::WindowFromHandle(c_.wParam)))
#define ON_WM_TIMER() OSTRA_ON_WM(WM_TIMER, self_->OnTimer(static_cast<::Ostra::UINT_PTR>(c_.wParam)))
// `fn` is pasted in as a member name, so the class must have or inherit a handler of exactly that
// name.
#define OSTRA_ON_KEY(message, fn) OSTRA_ON_WM(message, \
    self_->fn(static_cast<::Ostra::UINT>(c_.wParam), ::Ostra::LOWORD(c_.lParam), ::Ostra::HIWORD(c_.lParam)))
#define ON_WM_KEYDOWN() OSTRA_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() OSTRA_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() OSTRA_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() OSTRA_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// Coordinates are signed because a captured mouse can be left of or above the window: 0xFFFB reads
// as -5, not 65531.
#define OSTRA_ON_MOUSE(message, fn) OSTRA_ON_WM(message, \
    self_->fn(static_cast<::Ostra::UINT>(c_.wParam), \
              ::Ostra::CPoint(::Ostra::GET_X_LPARAM(c_.lParam), ::Ostra::GET_Y_LPARAM(c_.lParam))))
#define ON_WM_MOUSEMOVE() OSTRA_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() OSTRA_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() OSTRA_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() OSTRA_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() OSTRA_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() OSTRA_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() OSTRA_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() OSTRA_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() OSTRA_ON_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// The key state shares wParam with the signed wheel delta, hence LOWORD: a high word of 0xFF88 is
// -120, one notch back.
#define ON_WM_MOUSEWHEEL() OSTRA_ON_WM(WM_MOUSEWHEEL, \
    c_.result = self_->OnMouseWheel(::Ostra::LOWORD(c_.wParam), ::Ostra::GET_WHEEL_DELTA_WPARAM(c_.wParam), \
        ::Ostra::CPoint(::Ostra::GET_X_LPARAM(c_.lParam), ::Ostra::GET_Y_LPARAM(c_.lParam))))
#define ON_WM_CONTEXTMENU() OSTRA_ON_WM(WM_CONTEXTMENU, \
    self_->OnContextMenu(::Ostra::MapDetail::WindowFromHandle(c_.wParam), \
        ::Ostra::CPoint(::Ostra::GET_X_LPARAM(c_.lParam), ::Ostra::GET_Y_LPARAM(c_.lParam))))
// The scroll position travels in 16 bits, so the handler sees 0 to 65535 at most.
#define ON_WM_HSCROLL() OSTRA_ON_WM(WM_HSCROLL, \
    self_->OnHScroll(::Ostra::LOWORD(c_.wParam), ::Ostra::HIWORD(c_.wParam), \
        ::Ostra::MapDetail::WindowFromHandle(static_cast<::Ostra::WPARAM>(c_.lParam))))
#define ON_WM_VSCROLL() OSTRA_ON_WM(WM_VSCROLL, \
    self_->OnVScroll(::Ostra::LOWORD(c_.wParam), ::Ostra::HIWORD(c_.wParam), \
        ::Ostra::MapDetail::WindowFromHandle(static_cast<::Ostra::WPARAM>(c_.lParam))))
#define ON_WM_SETCURSOR() OSTRA_ON_WM(WM_SETCURSOR, \
    c_.result = self_->OnSetCursor(::Ostra::MapDetail::WindowFromHandle(c_.wParam), \
        ::Ostra::LOWORD(c_.lParam), ::Ostra::HIWORD(c_.lParam)))
#define ON_WM_CAPTURECHANGED() OSTRA_ON_WM(WM_CAPTURECHANGED, \
    self_->OnCaptureChanged(::Ostra::MapDetail::WindowFromHandle(static_cast<::Ostra::WPARAM>(c_.lParam))))
// lParam is passed on whole because its meaning depends on the event: a child's handle or a packed
// point.
#define ON_WM_PARENTNOTIFY() OSTRA_ON_WM(WM_PARENTNOTIFY, \
    self_->OnParentNotify(::Ostra::LOWORD(c_.wParam), c_.lParam))
#define ON_WM_CANCELMODE() OSTRA_ON_WM(WM_CANCELMODE, self_->OnCancelMode())
