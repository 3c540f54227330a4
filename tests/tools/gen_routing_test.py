#!/usr/bin/env python3
"""The routing generator: the shipped descriptions generate their tables and dispatchers, and
descriptions whose rows do not hold are refused, naming the row."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GEN = ROOT / "tools" / "gen_routing.py"
SHIPPED = ROOT / "game" / "net" / "GameServerRouting.routes"
SHIPPED_CS = ROOT / "game" / "net" / "ClientCSRouting.routes"


class GenRoutingTest(unittest.TestCase):
    def run_gen(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = pathlib.Path(folder.name) / "Routes.routes"
        path.write_text(text, encoding="utf-8")
        result = subprocess.run([sys.executable, str(GEN), "--out", folder.name, str(path)],
                                capture_output=True, text=True)
        return result, pathlib.Path(folder.name)

    def shipped_with(self, id_, replacement, shipped=SHIPPED):
        lines = shipped.read_text(encoding="utf-8").splitlines()
        at = next(i for i, line in enumerate(lines) if line.split()[:1] == [str(id_)])
        if replacement is None:
            del lines[at]
        else:
            lines[at] = replacement
        return "\n".join(lines) + "\n"

    def test_the_shipped_description_generates_every_routed_handler(self):
        result, out = self.run_gen(SHIPPED.read_text(encoding="utf-8"))
        self.assertEqual(result.returncode, 0, result.stderr)
        header = (out / "RoutesTable.h").read_text(encoding="utf-8")
        source = (out / "RoutesTable.cpp").read_text(encoding="utf-8")
        self.assertIn("using type = NetworkProtocol::PlayerQueryNtf;", header)
        self.assertIn("void OnRecv_PlayerQueryNtf(NetworkProtocol::PlayerQueryNtf& protocol) override;", header)
        self.assertNotIn("OnRecv_JumpGSNtf", header, "an empty row keeps the dispatcher's handler")
        self.assertIn('{89, "PlayerQueryNtf", RouteKind::Forward, "", '
                      '{"ChatDataManager.OnRecv_PlayerQueryNtf", "TradeP2PDataManager.OnRecv_PlayerQueryNtf"}', source)

    def test_the_chat_modules_description_generates_its_own_dispatcher(self):
        result, out = self.run_gen(SHIPPED_CS.read_text(encoding="utf-8"))
        self.assertEqual(result.returncode, 0, result.stderr)
        header = (out / "RoutesTable.h").read_text(encoding="utf-8")
        source = (out / "RoutesTable.cpp").read_text(encoding="utf-8")
        self.assertIn('#include "game/net/ClientCSRouting.h"', header)
        self.assertIn("template <> struct ClientCSMessage<3>", header)
        self.assertIn("class ClientCSRouted : public ClientCS", header)
        self.assertNotIn("OnRecv_RoleBaseInfoQueryReq", header, "a row left alone keeps the dispatcher's handler")
        self.assertIn("ClientCSRouting::Route<3>(protocol);", source)
        self.assertIn("std::span<const GameServerRoute> ClientCSRouting::Routes()", source)

    def test_each_manager_the_forwarding_rows_name_gets_one_install_over_both_modules(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        result = subprocess.run([sys.executable, str(GEN), "--out", folder.name, str(SHIPPED), str(SHIPPED_CS)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        routes = (pathlib.Path(folder.name) / "game" / "net" / "ManagerRoutes.h").read_text(encoding="utf-8")
        chat = routes[routes.index("template <class Manager> void InstallChatDataManager()"):]
        chat = chat[:chat.index("\n}\n")]
        # Both modules' rows, in row order, and only the chat manager's slot of a shared row.
        self.assertEqual([line.strip() for line in chat.splitlines()[2:]], [
            'InstallManagerOperation<GameServerRouting, 89>("ChatDataManager.OnRecv_PlayerQueryNtf", '
            '&Manager::OnRecv_PlayerQueryNtf);',
            'InstallManagerOperation<GameServerRouting, 93>("ChatDataManager.OnRecvCSSysMsgNtf_ClientGS", '
            '&Manager::OnRecvCSSysMsgNtf_ClientGS);',
            'InstallManagerOperation<GameServerRouting, 94>("ChatDataManager.OnRecvRelationChatNtf_ClientGS", '
            '&Manager::OnRecvRelationChatNtf_ClientGS);',
            'InstallManagerOperation<GameServerRouting, 367>("ChatDataManager.OnRecv_EmojiBagInfoNtf", '
            '&Manager::OnRecv_EmojiBagInfoNtf);',
            'InstallManagerOperation<ClientCSRouting, 1>("ChatDataManager.OnRecvPrivateChatNtf", '
            '&Manager::OnRecvPrivateChatNtf);',
            'InstallManagerOperation<ClientCSRouting, 3>("ChatDataManager.OnRecvRelationChatAc_CliensCS", '
            '&Manager::OnRecvRelationChatAc_CliensCS);',
            'InstallManagerOperation<ClientCSRouting, 4>("ChatDataManager.OnRecvCSSysMsgNtf_ClientCS", '
            '&Manager::OnRecvCSSysMsgNtf_ClientCS);',
            'InstallManagerOperation<ClientCSRouting, 59>("ChatDataManager.OnRecvSpeakerMsgNtf_ClientCS", '
            '&Manager::OnRecvSpeakerMsgNtf_ClientCS);',
            'InstallManagerOperation<ClientCSRouting, 61>("ChatDataManager.OnRecvWorldMsgNtf_ClientCS", '
            '&Manager::OnRecvWorldMsgNtf_ClientCS);',
        ])
        self.assertIn("void InstallTradeP2PDataManager()", routes)
        self.assertEqual(routes.count("template <class Manager> void Install"), len(set(
            slot.split(".")[0] for path in (SHIPPED, SHIPPED_CS)
            for line in path.read_text(encoding="utf-8").splitlines()
            if len(line.split("#")[0].split()) > 3 and line.split()[2] == "forward"
            for slot in line.split("#")[0].split()[3:])))

    def test_the_module_line_comes_first_and_names_a_known_dispatcher(self):
        rows = SHIPPED_CS.read_text(encoding="utf-8").replace("module ClientCS\n", "")
        cases = [
            (rows, "expected 'module <ClientGS|ClientCS>' first"),
            ("module ClientXY\n" + rows, "expected 'module <ClientGS|ClientCS>' first"),
            ("# nothing but a comment\n", "no 'module <dispatcher>' line"),
            (self.shipped_with(72, None, SHIPPED_CS), "72 rows, expected one per id 0 to 72"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_gen(text)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_rows_that_do_not_hold_are_refused_naming_the_row(self):
        cases = [
            (4, None, "expected id 4, found 5"),
            (4, "4 JumpGSNtf empty pending 60", "only 'own' and 'forward' rows can be pending"),
            (4, "4 JumpGSNtf skipped", "expected '<id> <message> <kind> ...'"),
            (6, "6 EnterMapNtf own", "'own' takes one folder name"),
            (6, "6 EnterMapNtf own world pending", "'pending' takes one or 2 issue numbers"),
            (27, "27 MainSkillUpdateNtf forward A.B C.D E.F", "'forward' takes one or 2 Manager.Operation names"),
            (27, "27 MainSkillUpdateNtf forward A.B A.B", "an operation is named twice"),
            (27, "27 MainSkillUpdateNtf forward Skill", "'forward' takes one or 2 Manager.Operation names"),
            (0, "0 EnterGSReq none extra", "'none' takes nothing more"),
        ]
        for id_, replacement, message in cases:
            with self.subTest(replacement=replacement):
                result, _ = self.run_gen(self.shipped_with(id_, replacement))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_description_short_of_the_last_id_is_refused(self):
        result, _ = self.run_gen(self.shipped_with(384, None))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("384 rows, expected one per id 0 to 384", result.stderr)


if __name__ == "__main__":
    unittest.main()
